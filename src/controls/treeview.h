#pragma once
// What the catalogue and the window need of a tree control: nodes addressed by
// unique keys, each with a text, a tag and two pictures. The Qt tree implements
// it for the window; a catalogue without a tree simply has none.

#include <QString>
#include <QStringList>

class TreeView {
public:
    virtual ~TreeView() = default;

    virtual void clearNodes() = 0;
    // Adds a node as the last child of parentKey (empty: a top-level node). Fails
    // without effect when the key exists already or the parent is missing.
    virtual bool addNode(const QString& parentKey, const QString& key, const QString& text,
                         const QString& image, const QString& selectedImage) = 0;
    // Removes the node with its whole subtree.
    virtual bool removeNode(const QString& key) = 0;
    virtual bool hasNode(const QString& key) const = 0;
    // Gives a node another key; fails when the node is missing or the new key is taken.
    virtual bool setNodeKey(const QString& key, const QString& newKey) = 0;

    virtual QString nodeText(const QString& key) const = 0;
    virtual bool setNodeText(const QString& key, const QString& text) = 0;
    virtual QString nodeTag(const QString& key) const = 0;
    virtual bool setNodeTag(const QString& key, const QString& tag) = 0;
    virtual QString nodeImage(const QString& key) const = 0;
    virtual QString parentKey(const QString& key) const = 0;     // empty for top-level nodes
    virtual QStringList childKeys(const QString& key) const = 0; // empty key: the top-level nodes
    virtual int childCount(const QString& key) const { return int(childKeys(key).size()); }

    virtual QString selectedKey() const = 0; // empty when none
    virtual bool selectNode(const QString& key) = 0;
    virtual QString nodeAt(int x, int y) const = 0; // empty when none
    virtual QString dropHighlight() const = 0;
    virtual void setDropHighlight(const QString& key) = 0; // empty clears
    virtual void startLabelEdit() = 0;                     // on the selected node
};
