#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A saved configuration of the guide: a small UTF-8 text a user can read
// and edit, one "key = value" per line.
//
//   # Jumper settings of a TWINPORT-2 card, saved by Twinport Settings.
//   format = 1
//   card = TWINPORT-2
//   Clock Rate = X1
//   Clock Rate jumper = No cap fitted
//
// Each option is named by its title and set to an item of its drop-down, as
// the drop-down names it. A "<title> jumper" line names the drawing only
// where the item does not say it all. Blank lines and lines starting with
// "#" or ";" are ignored. Reading knows nothing of windows: it checks the
// text against a schema of the options and either gives every choice or
// names the first line that is wrong, so a bad file changes nothing.
class TSettingsFile
{
public:
    struct Option
    {
        QString Title;             // without accelerator ampersands
        QStringList Items;         // as the drop-down names them
        QStringList Drawings;      // names of the drawings the option can show
        QList<int> DrawingItems;   // the item each drawing stands for
    };
    struct Schema
    {
        QString Card;
        QList<Option> Options;
    };
    // One per option of the schema, in its order.
    struct Choice
    {
        int Item = 0;
        int Drawing = 0;           // index into the option's drawings
        bool operator==(const Choice &) const = default;
    };
    struct Result
    {
        bool Ok = false;
        QList<Choice> Choices;
        int Line = 0;              // the first bad line; 0 when no line is to blame
        QString Error;             // one sentence, naming the line if any
    };

    static constexpr int Format = 1;
    // Far above any real configuration; a larger file is not read at all.
    static constexpr qint64 MaxSize = 64 * 1024;
    static constexpr int MaxLineLength = 1024;

    static QString Suffix() { return QStringLiteral("twinport"); }
    // The drawing a choice of the item draws: the item's first drawing.
    static int DrawingOfItem(const Option &option, int item);

    static QByteArray Write(const Schema &schema, const QList<Choice> &choices);
    static Result Read(const QByteArray &text, const Schema &schema);
    // Reads a file, refusing one above MaxSize before reading it.
    static Result ReadFile(const QString &fileName, const Schema &schema);
};
