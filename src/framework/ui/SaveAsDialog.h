#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace mv {

// Asks the user for the name of a file to write. The dialog is titled "Save as"
// (translated); its file types are shown in the order they were added, the first
// one selected. A chosen name without an extension gets the default extension.
// While a TestSeam lives no dialog opens: the seam answers.
class SaveAsDialog {
public:
    struct FileType {
        QString description; // "PDF files"
        QString mask; // "*.pdf"
        bool operator==(const FileType&) const = default;
    };

    SaveAsDialog();

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    void addType(const QString& description, const QString& mask);
    const QList<FileType>& types() const { return m_types; }
    // Without the leading dot: "pdf".
    void setDefaultExtension(const QString& extension) { m_defaultExtension = extension; }
    QString defaultExtension() const { return m_defaultExtension; }

    // The chosen path, or an empty text when the user cancelled.
    QString execute(QWidget* parent = nullptr);

    // The name with the default extension added when it has none.
    QString withDefaultExtension(const QString& path) const;

    // For tests: each dialog takes the next queued answer and is recorded as it
    // was asked. A dialog that finds no queued answer is cancelled and marks the
    // seam as having met an unexpected dialog. Seams nest: the innermost one answers.
    class TestSeam {
    public:
        struct Asked {
            QString title;
            QList<FileType> types;
            QString defaultExtension;
            QString answer; // what execute() returned; empty when cancelled
            bool expected = false; // an answer was queued for it
        };

        TestSeam();
        ~TestSeam();
        TestSeam(const TestSeam&) = delete;
        TestSeam& operator=(const TestSeam&) = delete;

        // The user picks this path (the default extension is still added).
        void queuePath(const QString& path) { m_queue.append(path); }
        void queueCancel() { m_queue.append(std::nullopt); }

        const QList<Asked>& asked() const { return m_asked; }
        qsizetype pendingAnswers() const { return m_queue.size(); }
        bool metUnexpectedDialog() const { return m_unexpected; }

        static TestSeam* active();

    private:
        friend class SaveAsDialog;
        QString answer(const SaveAsDialog& dialog);

        QList<std::optional<QString>> m_queue;
        QList<Asked> m_asked;
        bool m_unexpected = false;
        TestSeam* m_outer = nullptr;
    };

    // The file types as the desktop's file dialog takes them: "PDF files (*.pdf)".
    QStringList nameFilters() const;

private:
    QString runDialog(QWidget* parent) const;

    QString m_title;
    QList<FileType> m_types;
    QString m_defaultExtension;
};

} // namespace mv
