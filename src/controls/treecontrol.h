#pragma once
// The folder tree: a QTreeWidget that offers the catalogue's TreeView
// operations and reports the user's actions as signals the window handles.
//
// Nodes are found by key through a hash, so lookups stay constant-time with
// many thousands of folders. Each node shows the picture named by its image key
// and, while selected, the one named by its selected-image key; the pictures
// come from the image list given at construction.
//
// Coordinates in signals and in nodeAt are pixels of the tree's viewport (the
// area that shows the nodes). Key codes, shift states, buttons and drop effects
// are numbered as in controls/inputcodes.h.

#include "controls/imagelist.h"
#include "controls/treeview.h"

#include <QHash>
#include <QTreeWidget>
#include <memory>

class DragData;
class DragRelay;
class NodeItem;
class TreeEditDelegate;

class TreeControl : public QTreeWidget, public TreeView {
    Q_OBJECT
public:
    explicit TreeControl(ImageList images, QWidget* parent = nullptr);
    ~TreeControl() override;

    // TreeView
    void clearNodes() override;
    bool addNode(const QString& parentKey, const QString& key, const QString& text, const QString& image,
                 const QString& selectedImage) override;
    bool removeNode(const QString& key) override;
    bool hasNode(const QString& key) const override;
    bool setNodeKey(const QString& key, const QString& newKey) override;
    QString nodeText(const QString& key) const override;
    bool setNodeText(const QString& key, const QString& text) override;
    QString nodeTag(const QString& key) const override;
    bool setNodeTag(const QString& key, const QString& tag) override;
    QString nodeImage(const QString& key) const override;
    QString parentKey(const QString& key) const override;
    QStringList childKeys(const QString& key) const override;
    int childCount(const QString& key) const override;
    QString selectedKey() const override;
    bool selectNode(const QString& key) override;
    QString nodeAt(int x, int y) const override;
    QString dropHighlight() const override;
    void setDropHighlight(const QString& key) override;
    void startLabelEdit() override;

    // Shows or hides a node's children.
    bool setNodeExpanded(const QString& key, bool expanded);
    QString nodeSelectedImage(const QString& key) const;
    // The rectangle of a node in viewport pixels (empty when it is not shown).
    QRect nodeRect(const QString& key) const;
    const ImageList& images() const { return images_; }

    // What a drag from the tree would carry: asks dragStart for the data and the
    // allowed effects. Null when the handler refuses the drag (no effect allowed).
    std::unique_ptr<QMimeData> prepareDrag(int* allowedEffects);

Q_SIGNALS:
    // The user chose a node, with the mouse or the keyboard.
    void nodeClick(const QString& key);
    // Label editing of the node is about to start; set *cancel to stop it.
    void beforeLabelEdit(const QString& key, bool* cancel);
    // The user finished editing (not when the edit was abandoned with Escape);
    // set *cancel to keep the old text.
    void afterLabelEdit(const QString& key, const QString& newText, bool* cancel);
    void keyDown(int keyCode, int shift);
    void mouseDown(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    // The user drags a node: fill the data and set *allowedEffects (0 refuses).
    void dragStart(DragData* data, int* allowedEffects);
    // Something is dragged over the tree; *effect arrives as the effects the
    // source offers and leaves as the one the handler accepts.
    void dragOver(DragData* data, int* effect, int button, int shift, int x, int y, int state);
    // Something was dropped; *effect leaves as the effect reported to the source.
    void dragDrop(DragData* data, int* effect, int button, int shift, int x, int y);
    // A drag that began on the tree ended with this effect.
    void dragComplete(int effect);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    NodeItem* find(const QString& key) const;
    QString keyOf(const QTreeWidgetItem* item) const;
    QIcon iconFor(const QString& image, const QString& selectedImage);
    void forgetSubtree(QTreeWidgetItem* item);
    void updateNode(const QString& key);
    bool commitLabelEdit(const QModelIndex& index, const QString& text);

    ImageList images_;
    QHash<QString, NodeItem*> nodes_;
    QHash<QString, QIcon> iconCache_;
    QString dropHighlight_;
    TreeEditDelegate* delegate_;
    std::unique_ptr<DragRelay> relay_;
};
