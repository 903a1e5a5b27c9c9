#pragma once
// The progress of a long job in the status area: a busy bar, how many charts
// it has filed and folders it has walked, where it is now, and a button that
// stops it (Esc does the same while the display shows). A job that ends
// within kShowAfterMs never shows it, so a quick drop does not flicker.
//
// The job drives it: begin() when it starts, folderEntered() and chartFiled()
// as it goes (cheap enough for every chart), end() when it returns. The job
// asks cancelled() between its steps; cancelRequested lets it stop at once.
// A rescan knows how many charts it has to look at, and says how far it is
// with rescanned() instead.

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTimer;

class ProgressDisplay : public QWidget {
    Q_OBJECT
public:
    // Long enough that most single drops end first; short enough that a
    // user waiting on a big pack soon sees that it goes on.
    static constexpr int kShowAfterMs = 500;
    // The texts follow the job at most this often: a repaint per chart would
    // cost more than the scan.
    static constexpr int kRefreshMs = 100;

    enum class Job { Import, Rescan };

    explicit ProgressDisplay(QWidget* parent);

    // A rescan has an Esc of its own in the window from its first step, so
    // the display leaves that key to it.
    void begin(Job job = Job::Import);
    void folderEntered(const QString& folder);
    void chartFiled();
    void rescanned(qint64 looked, qint64 total);
    void end();

    bool running() const { return running_; }
    bool cancelled() const { return cancelled_; }
    // The line the display shows: the counts and the current folder.
    QString text() const;
    qint64 chartCount() const { return charts_; }
    qint64 folderCount() const { return folders_; }

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void cancelRequested();

private:
    void appear();
    void refresh();
    void cancel();

    QProgressBar* bar_;
    QLabel* label_;
    QPushButton* cancel_;
    QShortcut* escape_;
    QTimer* showTimer_;
    QTimer* refreshTimer_;
    Job job_ = Job::Import;
    bool running_ = false;
    bool cancelled_ = false;
    qint64 charts_ = 0;
    qint64 folders_ = 0;
    qint64 total_ = 0;
    QString current_;
};
