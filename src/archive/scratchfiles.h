#pragma once
// Removing what was extracted. Extracted files live in folders of our own
// inside the private temporary folder, and nothing in them may outlive its
// use: a folder is emptied without ever following a link, so that a link
// planted in it, or in its place, never leads the removal elsewhere.

#include <QString>
#include <optional>

namespace arc {

// Deletes the files (not the folders) of the folder; nothing when the folder
// is missing or is a link.
void removeFilesIn(const QString& folder);

// A fresh private folder (mode 0700) of its own inside a parent folder, for
// the files of one extraction; it goes, with whatever it holds, when the
// object goes.
class ExtractionFolder {
public:
    // Nothing when the parent is empty or no folder can be made there.
    static std::optional<ExtractionFolder> make(const QString& parent);

    ExtractionFolder(ExtractionFolder&& other) noexcept;
    ExtractionFolder& operator=(ExtractionFolder&&) = delete;
    ExtractionFolder(const ExtractionFolder&) = delete;
    ExtractionFolder& operator=(const ExtractionFolder&) = delete;
    ~ExtractionFolder();

    // The folder's path, ending with "/".
    const QString& path() const { return path_; }

private:
    explicit ExtractionFolder(QString path)
        : path_(std::move(path)) {}
    QString path_;
};

} // namespace arc
