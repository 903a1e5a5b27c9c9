#pragma once
// Tree and list views that live in memory, for tests of everything that fills
// or reads the window's controls without a window. They behave as the real
// controls do where the program relies on it: node keys are unique, a node
// needs its parent, removing a node takes its subtree, item positions are
// 1-based in the order added, item keys may repeat (the chart list keeps no
// index of them), and a column moved to a display position pushes the columns
// from there on one place to the right.

#include "controls/listview.h"
#include "controls/treeview.h"

#include <QHash>
#include <QStringList>
#include <vector>

class MemoryTreeView : public TreeView {
public:
    // Every node is one row of this height, in the order a fully expanded tree
    // shows them; nodeAt answers from that layout.
    static constexpr int kRowHeight = 16;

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

    QString selectedKey() const override { return selected_; }
    bool selectNode(const QString& key) override;
    QString nodeAt(int x, int y) const override;
    QString dropHighlight() const override { return dropHighlight_; }
    void setDropHighlight(const QString& key) override;
    void startLabelEdit() override;

    // What the real control would show: the selected-picture key of a node,
    // the node whose label is being edited (empty when none), and every node
    // key in display order (depth first, children in the order added).
    QString nodeSelectedImage(const QString& key) const;
    QString editingKey() const { return editing_; }
    QStringList keysInDisplayOrder() const;
    int nodeCount() const { return int(nodes_.size()); }

private:
    struct Node {
        QString parent;
        QString text;
        QString tag;
        QString image;
        QString selectedImage;
        QStringList children;
    };

    Node* findNode(const QString& key);
    void appendSubtree(const QString& key, QStringList& out) const;
    QStringList& siblingsOf(const QString& parent);
    void forgetKey(const QString& key);

    QHash<QString, Node> nodes_;
    QStringList topLevel_;
    QString selected_;
    QString dropHighlight_;
    QString editing_;
};

class MemoryListView : public ListView {
public:
    void clearItems() override;
    // Always appends, also for a key that an item holds already.
    int addItem(const QString& key, const QString& text) override;
    int itemCount() const override { return int(items_.size()); }
    QString itemKey(int position) const override;
    QString itemText(int position) const override;
    void setSubItem(int position, const QString& columnKey, const QString& text) override;
    QString subItemText(int position, const QString& columnKey) const override;
    bool itemSelected(int position) const override;
    void setItemSelected(int position, bool selected) override;
    quint32 itemTextColor(int position) const override;
    void setItemTextColor(int position, quint32 rgb) override;
    void removeItem(int position) override;
    int focusedItem() const override { return focused_; }

    void beginUpdate() override { ++updateDepth_; }
    void endUpdate() override;

    void clearColumns() override;
    bool addColumn(const QString& key, const QString& caption, int width, ColumnAlign align) override;
    int columnCount() const override { return int(columns_.size()); }
    QString columnKey(int position) const override;
    QString columnCaption(const QString& key) const override;
    int columnWidth(const QString& key) const override;
    ColumnAlign columnAlign(const QString& key) const override;
    int columnDisplayPosition(const QString& key) const override;
    bool setColumnDisplayPosition(const QString& key, int position) override;

    // What a user would do to the real control: focus an item (0 for none)
    // or drag a column header.
    void setFocusedItem(int position);
    // The column keys as the header shows them, left to right.
    QStringList columnKeysInDisplayOrder() const { return displayOrder_; }
    // Items added while no beginUpdate was open; a filling that holds the
    // control's updates back adds none.
    int itemsAddedOutsideUpdate() const { return addedOutsideUpdate_; }
    int updateDepth() const { return updateDepth_; }

private:
    struct Column {
        QString key;
        QString caption;
        int width = kDefaultWidth;
        ColumnAlign align = ColumnAlign::Left;
    };
    struct Item {
        QString key;
        QString text;
        quint32 color = kDefaultColor;
        bool selected = false;
        QHash<QString, QString> subItems;
    };

    bool validPosition(int position) const { return position >= 1 && position <= int(items_.size()); }
    const Column* findColumn(const QString& key) const;

    std::vector<Item> items_;
    std::vector<Column> columns_;
    QStringList displayOrder_;
    int focused_ = 0;
    int updateDepth_ = 0;
    int addedOutsideUpdate_ = 0;
};
