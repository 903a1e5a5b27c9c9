#pragma once
// The window's toolbar: buttons identified by keys, with pictures from an
// image list. A click reports the button's key. Its height is what the window's
// layout takes as the toolbar's share of the client area.

#include "controls/imagelist.h"

#include <QToolBar>

class QAction;

class ToolBarControl : public QToolBar {
    Q_OBJECT
public:
    explicit ToolBarControl(ImageList images, QWidget* parent = nullptr);

    // Appends a button showing the picture; description is its text (read by
    // assistive tools), toolTip what shows when the pointer rests on it (none
    // when empty). Fails without effect when the key is taken.
    bool addButton(const QString& key, const QString& image, const QString& description,
                   const QString& toolTip = {});
    // Appends a gap between groups of buttons.
    void addGap();
    int buttonCount() const;
    // 1-based, left to right.
    QString buttonKey(int position) const;
    QAction* button(const QString& key) const;
    // The height the toolbar needs.
    int barHeight() const;
    const ImageList& images() const { return images_; }

Q_SIGNALS:
    void buttonClick(const QString& key);

protected:
    // Keeps quiet the buttons that have no tool tip.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImageList images_;
    QList<QAction*> buttons_;
};
