#pragma once

#include <QByteArray>
#include <QLocale>

// The locale whose paper the user has chosen, as the C library and
// `locale` resolve the paper category: LC_ALL, else LC_PAPER, else LANG,
// the first that is set and not empty; the "C" locale when none is. Qt's
// system locale follows the numeric and message categories instead, so
// LANG=en_US.UTF-8 LC_PAPER=en_GB.UTF-8 would give Letter.
//
// The name is read, not loaded: asking the C library (nl_langinfo after
// setlocale) answers only for locales installed on the machine, and a
// machine with only C.UTF-8, as containers and build hosts often are, would
// give everyone the C locale's A4. The territory in the name says the same
// wherever the program runs.
QLocale paperLocale(const QByteArray &all, const QByteArray &paper, const QByteArray &lang);

// The same, from the program's environment.
QLocale paperLocale();
