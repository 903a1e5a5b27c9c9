/*
 * Keeps one budget pointer per thread. Each scope installs its budget and gives the previous one
 * back when it ends, so scopes nest.
 */
#include "archive/extractionbudget.h"

namespace arc {
namespace {

thread_local ExtractionBudget* inForce = nullptr;

} // namespace

ExtractionBudgetScope::ExtractionBudgetScope(ExtractionBudget& budget)
    : previous_(inForce) {
    inForce = &budget;
}

ExtractionBudgetScope::~ExtractionBudgetScope() {
    inForce = previous_;
}

ExtractionBudget* ExtractionBudgetScope::current() {
    return inForce;
}

} // namespace arc
