#include "chart/chartrandom.h"

namespace {

using namespace charttext;

// The value of #IF v and #ELSEIF v, from its column: is it the value 1?
bool namesOne(const char* begin, const char* end, int column, Encoding encoding) {
    const std::optional<double> value = headerNumber(valueFrom(begin, end, column, encoding));
    return value && *value == 1.0;
}

} // namespace

void RandomBlocks::enter(Branch branch) {
    Branch& current = blocks_.back();
    skipping_ += qsizetype(skips(branch)) - qsizetype(skips(current));
    current = branch;
}

bool RandomBlocks::control(const char* begin, const char* end, Encoding encoding) {
    const bool read = skipping_ == 0;
    // Control words begin with R, I or E; data lines with a digit.
    const char first = begin == end ? '\0' : asciiUpper(*begin);
    if (first == 'R' && isWord(begin, end, "RANDOM")) {
        blocks_.push_back(Branch::Outside);
        return read;
    }
    if (blocks_.empty() || (first != 'I' && first != 'E')) return read;
    const Branch current = blocks_.back();
    if (isWord(begin, end, "IF")) {
        // A new #IF starts a new chain, also when the last one was not closed.
        enter(namesOne(begin, end, 4, encoding) ? Branch::Taking : Branch::Waiting);
    } else if (isWord(begin, end, "ELSEIF")) {
        if (current == Branch::Taking)
            enter(Branch::Done);
        else if (current == Branch::Waiting && namesOne(begin, end, 8, encoding))
            enter(Branch::Taking);
    } else if (isWord(begin, end, "ELSE")) {
        if (current == Branch::Taking)
            enter(Branch::Done);
        else if (current == Branch::Waiting)
            enter(Branch::Taking);
    } else if (isWord(begin, end, "ENDIF")) {
        enter(Branch::Outside);
    } else if (isWord(begin, end, "ENDRANDOM")) {
        skipping_ -= qsizetype(skips(current));
        blocks_.pop_back();
    } else {
        return read;
    }
    return false;
}
