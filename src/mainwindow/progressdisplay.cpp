#include "mainwindow/progressdisplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

ProgressDisplay::ProgressDisplay(QWidget* parent)
    : QWidget(parent)
    , bar_(new QProgressBar(this))
    , label_(new QLabel(this))
    , cancel_(new QPushButton(tr("中止"), this))
    , escape_(new QShortcut(QKeySequence(Qt::Key_Escape), parent ? parent->window() : this))
    , showTimer_(new QTimer(this))
    , refreshTimer_(new QTimer(this)) {
    // Covers the status line it sits on, so it paints its whole area.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(6);
    // How much there is to do is not known beforehand: the bar shows that
    // work goes on, the label how far it has got.
    bar_->setRange(0, 0);
    bar_->setTextVisible(false);
    bar_->setFixedWidth(100);
    row->addWidget(bar_);
    label_->setTextFormat(Qt::PlainText);
    // A long path must not widen the window.
    label_->setMinimumWidth(0);
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label_, 1);
    row->addWidget(cancel_);
    hide();

    escape_->setContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(kShowAfterMs);
    refreshTimer_->setInterval(kRefreshMs);
    connect(showTimer_, &QTimer::timeout, this, &ProgressDisplay::appear);
    connect(refreshTimer_, &QTimer::timeout, this, &ProgressDisplay::refresh);
    connect(cancel_, &QPushButton::clicked, this, &ProgressDisplay::cancel);
    connect(escape_, &QShortcut::activated, this, &ProgressDisplay::cancel);
}

void ProgressDisplay::begin(Job job) {
    job_ = job;
    running_ = true;
    cancelled_ = false;
    charts_ = 0;
    folders_ = 0;
    total_ = 0;
    current_.clear();
    cancel_->setToolTip(job == Job::Rescan ? tr("再スキャンを中止します。読み直した曲はそのままです (Esc)")
                                           : tr("取り込みを中止します。見つかった曲は登録されます (Esc)"));
    cancel_->setEnabled(true);
    showTimer_->start();
}

void ProgressDisplay::folderEntered(const QString& folder) {
    ++folders_;
    current_ = folder;
}

void ProgressDisplay::chartFiled() {
    ++charts_;
}

void ProgressDisplay::rescanned(qint64 looked, qint64 total) {
    charts_ = looked;
    total_ = total;
}

void ProgressDisplay::end() {
    running_ = false;
    showTimer_->stop();
    refreshTimer_->stop();
    escape_->setEnabled(false);
    hide();
}

QString ProgressDisplay::text() const {
    if (job_ == Job::Rescan) {
        const QString counts = tr("再スキャン %1 / %2 曲").arg(QString::number(charts_), QString::number(total_));
        return current_.isEmpty() ? counts : tr("%1: %2").arg(counts, current_);
    }
    return tr("登録 %1 曲、検索 %2 フォルダ: %3")
        .arg(QString::number(charts_), QString::number(folders_), current_);
}

void ProgressDisplay::appear() {
    raise();
    show();
    // Once shown, when the label has its width to fit the text in.
    refresh();
    escape_->setEnabled(job_ == Job::Import);
    refreshTimer_->start();
}

void ProgressDisplay::refresh() {
    label_->setText(label_->fontMetrics().elidedText(text(), Qt::ElideMiddle, label_->width()));
}

void ProgressDisplay::cancel() {
    if (!running_ || cancelled_) return;
    cancelled_ = true;
    // Pressed once is enough; the job stops at its next step.
    cancel_->setEnabled(false);
    Q_EMIT cancelRequested();
}
