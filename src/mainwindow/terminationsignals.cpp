#include "mainwindow/terminationsignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's ends while an instance lives, -1 otherwise. The write end is
// what the handler reads, so it is of a type a handler may read.
volatile std::sig_atomic_t writeEnd = -1;
int readEnd = -1;
std::array<struct sigaction, TerminationSignals::kSignals.size()> previous{};

extern "C" void noteSignal(int) {
    // write() is async-signal-safe; errno is put back for the code the signal
    // interrupted. A full pipe already holds a wake-up, so a failed write
    // loses nothing.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent)
    , onSignal_(std::move(onSignal)) {
    int ends[2];
    if (writeEnd >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::drainAndCall);

    struct sigaction action {};
    action.sa_handler = noteSignal;
    // Every other signal waits while the handler runs, and the calls it
    // interrupts (the save's writes among them) go on rather than fail.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        installed_ = ::sigaction(kSignals[i], &action, &previous[i]) == 0 && installed_;
}

TerminationSignals::~TerminationSignals() {
    if (writeEnd < 0 || readEnd < 0 || !notifier_) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    notifier_.reset();
    ::close(readEnd);
    ::close(writeEnd);
    readEnd = -1;
    writeEnd = -1;
}

void TerminationSignals::drainAndCall() {
    // However many signals came, one call: the shutdown it starts does its
    // work once.
    char bytes[64];
    ssize_t got;
    do
        got = ::read(readEnd, bytes, sizeof bytes);
    while (got > 0);
    if (onSignal_) onSignal_();
}
