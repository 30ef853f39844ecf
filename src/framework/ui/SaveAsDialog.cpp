/*
 * Builds a file dialog from the title, types and default extension held in the object, runs it
 * modally and returns the chosen path. A stack of TestSeams, pushed by construction and popped by
 * destruction through m_outer, lets execute hand the call to the innermost seam. The seam takes
 * the next queued path or cancel and applies the same extension rule, so it returns what a real
 * dialog would.
 */
#include "framework/ui/SaveAsDialog.h"
#include "framework/ui/OpenerActivation.h"

#include "framework/core/Translation.h"

#include <QFileDialog>
#include <QFileInfo>

namespace mv {

namespace {
SaveAsDialog::TestSeam*& innermostSeam()
{
    static SaveAsDialog::TestSeam* seam = nullptr;
    return seam;
}

// "*.*" matches only names with a dot on this desktop; the type means every file.
QString desktopMask(const QString& mask)
{
    return mask == QStringLiteral("*.*") ? QStringLiteral("*") : mask;
}
} // namespace

SaveAsDialog::SaveAsDialog()
    : m_title(tr_("Save as"))
{
}

void SaveAsDialog::addType(const QString& description, const QString& mask)
{
    m_types.append({ description, mask });
}

QStringList SaveAsDialog::nameFilters() const
{
    QStringList filters;
    for (const FileType& type : m_types)
        filters.append(QStringLiteral("%1 (%2)").arg(type.description, desktopMask(type.mask)));
    return filters;
}

QString SaveAsDialog::withDefaultExtension(const QString& path) const
{
    // Example with default "pdf": "report" becomes "report.pdf", "report.txt" stays, and an empty
    // path from a cancel stays empty.
    if (path.isEmpty() || m_defaultExtension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + m_defaultExtension;
}

QString SaveAsDialog::execute(QWidget* parent)
{
    if (TestSeam* seam = TestSeam::active())
        return seam->answer(*this);
    // The dialog's default suffix usually adds the extension already; this call then finds a
    // suffix and leaves the path unchanged.
    return withDefaultExtension(runDialog(parent));
}

QString SaveAsDialog::runDialog(QWidget* parent) const
{
    const OpenerActivation keyboardBack;
    QFileDialog dialog(parent, m_title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters());
    dialog.setDefaultSuffix(m_defaultExtension);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selected file reads as a cancel.
    return chosen.isEmpty() ? QString() : chosen.first();
}

SaveAsDialog::TestSeam::TestSeam()
    : m_outer(innermostSeam())
{
    innermostSeam() = this;
}

SaveAsDialog::TestSeam::~TestSeam()
{
    innermostSeam() = m_outer;
}

SaveAsDialog::TestSeam* SaveAsDialog::TestSeam::active()
{
    return innermostSeam();
}

QString SaveAsDialog::TestSeam::answer(const SaveAsDialog& dialog)
{
    const bool queued = !m_queue.isEmpty();
    // A queued cancel counts as expected yet yields an empty path; only an empty queue marks the
    // seam as unexpected.
    const std::optional<QString> next = queued ? m_queue.takeFirst() : std::nullopt;
    if (!queued)
        m_unexpected = true;
    const QString given = next ? dialog.withDefaultExtension(*next) : QString();
    m_asked.append(Asked { dialog.title(), dialog.types(), dialog.defaultExtension(), given, queued });
    return given;
}

} // namespace mv
