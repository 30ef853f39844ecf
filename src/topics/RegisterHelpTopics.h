#pragma once

#include <QString>

// The group of the program's help topics, and the names they are looked up by.
inline constexpr char HelpTopicGroup[] = "<Marvolane/app.tpp/all.i>";
inline const QString AboutTemplateTopic = QStringLiteral("topic://Marvolane/app/AboutTemplate$en-us");
inline const QString StoryCardTemplateTopic = QStringLiteral("topic://Marvolane/app/StoryCardTemplate$en-us");

// Registers the About template and the story-card template, once at program start.
void RegisterHelpTopics();
