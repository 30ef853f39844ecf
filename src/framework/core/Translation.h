#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace mv {

// Every user-visible text passes through here. The program ships in English, so
// the lookup returns the text as written unless a catalogue is installed.
QString tr_(const char* text);
void setTranslator(std::function<QString(const char*)> lookup);

// Fills "%s", "%d" and "%`" placeholders in order with the given texts.
// "%%" stands for one percent sign.
QString fillFormat(const QString& format, const QStringList& arguments);

// The application title: the caption of every message box.
void setApplicationTitle(const QString& title);
QString applicationTitle();

} // namespace mv
