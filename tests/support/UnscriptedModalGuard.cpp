#include "support/UnscriptedModalGuard.h"

#include "support/ModalScript.h"

#include "framework/report/ReportPreview.h"
#include "framework/report/ReportWindow.h"
#include "framework/ui/TopWindow.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// A TopWindow stays modal and open after its run; only a running one waits. A dialog
// of Qt's own waits while it is shown.
bool waitsForTheUser(const QWidget& window)
{
    if (const auto* topWindow = qobject_cast<const mv::TopWindow*>(&window))
        return topWindow->isRunning();
    return window.isVisible();
}

// A report window that a test opens for real under its seam is that test's: the seam
// hands it to the test once its pages are drawn, which may take a few turns of the loop.
bool openedByReportSeam(const QWidget& window)
{
    return mv::ReportWindow::TestSeam::active() && dynamic_cast<const mv::ReportPreview*>(&window);
}

void end(QWidget& window)
{
    if (auto* topWindow = qobject_cast<mv::TopWindow*>(&window))
        topWindow->breakLoop(mv::TopWindow::IdCancel);
    else if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

} // namespace

UnscriptedModalGuard::UnscriptedModalGuard()
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { check(); });
    m_timer.start(0);
}

std::string UnscriptedModalGuard::describe(const QWidget& window)
{
    std::string text
        = std::string(window.metaObject()->className()) + " \"" + window.windowTitle().toStdString() + "\"";
    if (const auto* box = qobject_cast<const QMessageBox*>(&window))
        text += ": " + box->text().toStdString();
    return text;
}

void UnscriptedModalGuard::check()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !waitsForTheUser(*window) || ModalScript::claimedByAny(*window)
        || openedByReportSeam(*window))
        return;
    ADD_FAILURE() << "a modal window the test did not script opened and was cancelled: " << describe(*window);
    end(*window);
}
