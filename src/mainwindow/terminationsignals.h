#pragma once
// Ending by signal. SIGTERM (a logout, a system shutdown, kill), SIGHUP (the
// terminal or the session goes away) and SIGINT (Ctrl+C) would end the
// process on the spot and lose every change since the last save; with these
// handlers they close the window the way Quit does instead, which saves the
// catalogue and the settings and then ends the process.
//
// A signal handler may do next to nothing safely, so it only writes a byte to
// a pipe; a socket notifier on the window's thread reads the pipe and makes
// the call. The notifier fires wherever the thread processes its messages:
// in the event loop, and nested inside an import walk, a search or the play
// loop, just as a click on the close box would. The handlers stay in place
// until the process ends, so a second signal during the save is only noted
// again and cannot cut the save short.

#include <QObject>
#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

class TerminationSignals : public QObject {
public:
    // The signals that end the program through its own shutdown.
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

    // Installs the handlers; from then on each of the signals calls onSignal
    // on this thread. One instance at a time.
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    // Puts back the handlers that were there before.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals then
    // keep their usual effect.
    bool installed() const { return installed_; }

private:
    void drainAndCall();

    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};
