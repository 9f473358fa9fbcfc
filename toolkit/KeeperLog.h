#pragma once

#include <QLoggingCategory>

// The window keeper's decisions, "settings.windowkeeper": off unless
// QT_LOGGING_RULES turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcKeeper)
