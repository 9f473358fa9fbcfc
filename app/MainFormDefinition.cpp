/*
 * Builds the stored definition of the guide's main window, once per process, and returns it from
 * mainFormDefinition(). The window is a board photograph with highlight circles over it, four
 * option panels that each hold a jumper, labels and a combo box, a main menu with its items, and a
 * setup supporter. Small helpers fill in the settings that recur for circles, labels, combo boxes,
 * panels and menu items. FormLoader creates the entries in list order under their named parents,
 * so every parent here comes before its children. References to components defined later still
 * resolve, because the loader applies them only after every component exists.
 */
#include "MainFormDefinition.h"

#include <QStringList>

#include "Anchors.h"
#include "HighlightTypes.h"
#include "JumperTypes.h"
#include "TMainForm.h"

namespace {

// A component's name stored as a reference. FormLoader applies these in its last pass, so
// BoardImage1 can name ProtocolHighlight3 and MainMenu1 even though both are defined after it.
QVariant ref(const char *name)
{
    return QVariant::fromValue(ComponentReference{QString::fromLatin1(name)});
}

// A highlight circle on the photograph, so its bounds are in BoardImage1's coordinates. Its
// RadioPanel is a reference resolved in the last pass, after each panel has its Lines and
// TabOrder; Title is plain text, ampersand included.
ComponentDefinition circle(const char *name, int left, int top, int width, int height,
                           const char *panel, const char *title)
{
    return {QString::fromLatin1(name), QStringLiteral("TBoardHighlight"),
            QStringLiteral("BoardImage1"), QRect(left, top, width, height),
            {{QStringLiteral("RadioPanel"), ref(panel)},
             {QStringLiteral("Title"), QString::fromUtf8(title)}},
            {}};
}

// A label on the named parent; bounds.right() is the edge a right-justified label keeps, for
// example 168 + 13 = 181 for Label14.
ComponentDefinition label(const char *name, const char *parent, QRect bounds,
                          const char *caption, bool rightJustify = false)
{
    // The alignment comes first: a label sizes itself to each new caption,
    // keeping its right edge only once it is right-justified, so a caption
    // set before the alignment would shift the designed right edge.
    ComponentDefinition d{QString::fromLatin1(name), QStringLiteral("TLabel"),
                          QString::fromLatin1(parent), bounds, {}, {}};
    if (rightJustify)
        d.properties.append({QStringLiteral("Alignment"), QStringLiteral("taRightJustify")});
    d.properties.append({QStringLiteral("Caption"), QString::fromUtf8(caption)});
    return d;
}

// A combo box whose OnChange must name a handler the window registers as a notify event; otherwise
// FormLoader reports an unknown handler or a type mismatch for it.
ComponentDefinition combo(const char *name, const char *parent, QRect bounds,
                          const QStringList &items, const char *onChange)
{
    return {QString::fromLatin1(name), QStringLiteral("TComboBox"),
            QString::fromLatin1(parent), bounds,
            {{QStringLiteral("Items"), items},
             {QStringLiteral("ItemHeight"), 13},
             {QStringLiteral("TabOrder"), 0}},
            {{QStringLiteral("OnChange"), QString::fromLatin1(onChange)}}};
}

// An option panel on the window's client area, since its parent is empty. FormLoader drops
// BevelOuter and sorts panels by TabOrder rather than by list position. Each entry of lines is a
// separate paragraph, and an empty string leaves a blank one.
ComponentDefinition panel(const char *name, QRect bounds, int tabOrder, const char *onEnter,
                          const QStringList &lines)
{
    return {QString::fromLatin1(name), QStringLiteral("TRadioPanel"), QString(), bounds,
            {{QStringLiteral("BevelOuter"), QStringLiteral("bvNone")},
             {QStringLiteral("TabOrder"), tabOrder},
             {QStringLiteral("Lines"), lines}},
            {{QStringLiteral("OnEnter"), QString::fromLatin1(onEnter)}}};
}

// A menu item has null bounds, since it is not placed by geometry. FormLoader adds it to the menu
// or item named as parent. A null onClick adds no binding, as for the File and Help headings and
// the "-" separators.
ComponentDefinition menuItem(const char *name, const char *parent, const char *caption,
                             const char *onClick = nullptr)
{
    ComponentDefinition d{QString::fromLatin1(name), QStringLiteral("TMenuItem"),
                          QString::fromLatin1(parent), QRect(),
                          {{QStringLiteral("Caption"), QString::fromUtf8(caption)}}, {}};
    if (onClick)
        d.events.append({QStringLiteral("OnClick"), QString::fromLatin1(onClick)});
    return d;
}

FormDefinition build()
{
    // Shared by both termination combo boxes, so the same index means the same state in each.
    const QStringList terminationItems{QStringLiteral("Termination on"),
                                       QStringLiteral("Termination off")};
    FormDefinition d;

    // Must be first: every circle names BoardImage1 as parent, and a parent that does not yet
    // exist is reported as unknown and the child is skipped.
    d << ComponentDefinition{
        QStringLiteral("BoardImage1"), QStringLiteral("TBoardImage"), QString(),
        QRect(142, 112, 600, 447),
        {{QStringLiteral("First"), ref("ProtocolHighlight3")},
         {QStringLiteral("Menu"), ref("MainMenu1")},
         {QStringLiteral("AutoSize"), false},
         {QStringLiteral("Stretch"), true},
         {QStringLiteral("Picture"), TMainForm::photographData()}},
        {}};

    // Child order is stacking order and the order of the circles' first
    // paints, which orders the entries of the Settings menu.
    d << circle("ProtocolHighlight3", 134, 200, 23, 14, "ProtocolPanel",
                "&Communication Protocol")
      << circle("ProtocolHighlight1", 566, 170, 14, 22, "ProtocolPanel",
                "&Communication Protocol")
      << circle("TermoutHighlight1", 123, 229, 14, 22, "TermoutPanel", "&Output Termination")
      << circle("TerminHighlight1", 144, 227, 22, 14, "TerminateInPanel", "&Input Termination")
      << circle("ClockHighlight", 511, 127, 32, 14, "ClockPanel", "Clock &Rate")
      << circle("TermoutHighlight0", 127, 133, 14, 22, "TermoutPanel", "&Output Termination")
      << circle("TerminHighlight0", 144, 131, 22, 14, "TerminateInPanel", "&Input Termination")
      << circle("ProtocolHighlight0", 579, 170, 14, 22, "ProtocolPanel",
                "&Communication Protocol")
      << circle("ProtocolHighlight2", 131, 299, 23, 14, "ProtocolPanel",
                "&Communication Protocol");

    // The panels' tab order is 1 to 4: clock, input termination, output termination, protocol. It
    // follows those numbers and not the panels' places on the window.
    d << panel("ClockPanel", QRect(397, 102, 228, 68), 1, "ClockPanelEnter",
               {QStringLiteral(
                   "A crystal oscillator is located on the card. This oscillator permits "
                   "selection of baud rates up to 115,200 baud with this jumper in the 1X "
                   "position, or up to 460,800 baud with this jumper in the 4X position.")});
    // "jsLeft" is a key, not a number. FormLoader turns it into the enumeration's value, and a key
    // the enumeration lacks is reported as an unknown value.
    d << ComponentDefinition{QStringLiteral("ClockJumper"), QStringLiteral("TThreeJumper"),
                             QStringLiteral("ClockPanel"), QRect(139, 23, 43, 18),
                             {{QStringLiteral("JumperState"), QStringLiteral("jsLeft")}},
                             {{QStringLiteral("OnClick"), QStringLiteral("ClockJumperClick")}}};
    d << label("Label13", "ClockPanel", QRect(138, 6, 13, 13), "X1")
      << label("Label14", "ClockPanel", QRect(168, 6, 13, 13), "X4", true)
      << label("Label1", "ClockPanel", QRect(184, 26, 24, 13), "COM")
      << combo("ClockBox", "ClockPanel", QRect(15, 20, 96, 21),
               {QStringLiteral("X1"), QStringLiteral("X4")}, "ClockBoxChange");

    d << panel("TerminateInPanel", QRect(8, 440, 227, 66), 2, "TerminateInPanelEnter",
               {QStringLiteral("Set these jumpers to select input port termination.")});
    // Closed true here and on the other jumpers overrides the class default. _422Jumper sets
    // nothing, so it keeps that default.
    d << ComponentDefinition{QStringLiteral("TerminateInJumper"), QStringLiteral("TTwoJumper"),
                             QStringLiteral("TerminateInPanel"), QRect(170, 22, 34, 18),
                             {{QStringLiteral("Closed"), true}},
                             {{QStringLiteral("OnClick"),
                               QStringLiteral("TerminateInJumperClick")}}};
    d << label("Label22", "TerminateInPanel", QRect(179, 6, 17, 13), "LDI")
      << combo("TerminateInBox", "TerminateInPanel", QRect(18, 17, 131, 21), terminationItems,
               "TerminateInBoxChange");

    d << panel("TermoutPanel", QRect(8, 240, 225, 65), 3, "TermoutPanelEnter",
               {QStringLiteral("Set these jumpers to select output port termination.")});
    // Orientation otLeft goes with the swapped bounds, 18 wide by 34 high, of a jumper standing
    // upright.
    d << ComponentDefinition{QStringLiteral("TermoutJumper"), QStringLiteral("TTwoJumper"),
                             QStringLiteral("TermoutPanel"), QRect(177, 22, 18, 34),
                             {{QStringLiteral("Closed"), true},
                              {QStringLiteral("Orientation"), QStringLiteral("otLeft")}},
                             {{QStringLiteral("OnClick"), QStringLiteral("TermoutJumperClick")}}};
    d << label("Label21", "TermoutPanel", QRect(175, 6, 22, 13), "LDO")
      << combo("TermoutBox", "TermoutPanel", QRect(17, 16, 131, 21), terminationItems,
               "TermoutBoxChange");

    // The protocol text has two paragraphs with a blank one between them.
    d << panel("ProtocolPanel", QRect(488, 384, 241, 89), 4, "ProtocolPanelEnter",
               {QStringLiteral(
                    "Set one of these jumpers for each port to select whether the port will use "
                    "the RS-485 or RS-422 protocol. RS-422 is limited to a two-node connection. "
                    "RS-485 allows multiple nodes, and is a two-wire connection, making it very "
                    "flexible."),
                QString(),
                QStringLiteral("The RS-485 jumpers are labeled RS485-A and RS485-B, while the "
                               "RS-422 jumpers are both labeled simply RS422.")});
    d << ComponentDefinition{QStringLiteral("_422Jumper"), QStringLiteral("TTwoJumper"),
                             QStringLiteral("ProtocolPanel"), QRect(11, 60, 34, 18), {},
                             {{QStringLiteral("OnClick"), QStringLiteral("_422JumperClick")}}};
    d << ComponentDefinition{QStringLiteral("_485Jumper"), QStringLiteral("TTwoJumper"),
                             QStringLiteral("ProtocolPanel"), QRect(206, 25, 18, 34),
                             {{QStringLiteral("Closed"), true},
                              {QStringLiteral("Orientation"), QStringLiteral("otLeft")}},
                             {{QStringLiteral("OnClick"), QStringLiteral("_485JumperClick")}}};
    d << label("Label19", "ProtocolPanel", QRect(51, 63, 33, 13), "RS422")
      << label("Label20", "ProtocolPanel", QRect(158, 36, 43, 13), "RS485-A")
      << combo("ProtocolBox", "ProtocolPanel", QRect(64, 32, 89, 21),
               {QStringLiteral("RS-485"), QStringLiteral("RS-422")}, "ProtocolBoxChange");

    // Must precede its items, since each item's parent, File1 or Help1, names MainMenu1 in turn.
    d << ComponentDefinition{QStringLiteral("MainMenu1"), QStringLiteral("TMainMenu"), QString(),
                             QRect(), {}, {}};
    // Takes the item by value and returns the changed copy, so it can wrap a menuItem() call
    // inline within the chain below.
    auto shortCut = [](ComponentDefinition item, const char *keys) {
        item.properties.append({QStringLiteral("ShortCut"), QString::fromLatin1(keys)});
        return item;
    };
    // Order here is menu order: each item is appended to its parent as it is created.
    d << menuItem("File1", "MainMenu1", "&File")
      << shortCut(menuItem("OpenSettings1", "File1", "&Open Settings...", "OpenSettings1Click"),
                  "Ctrl+O")
      << shortCut(menuItem("SaveSettingsAs1", "File1", "&Save Settings As...",
                           "SaveSettingsAs1Click"),
                  "Ctrl+S")
      << menuItem("N2", "File1", "-")
      << shortCut(menuItem("PrintSetupSheet1", "File1", "&Print Setup Sheet...",
                           "PrintSetupSheet1Click"),
                  "Ctrl+P")
      << menuItem("ExportSetupSheetasPDF1", "File1", "Export Setup Sheet as P&DF...",
                  "ExportSetupSheetasPDF1Click")
      << menuItem("N1", "File1", "-")
      << shortCut(menuItem("Exit2", "File1", "&Exit", "Exit2Click"), "Ctrl+Q")
      << menuItem("Help1", "MainMenu1", "&Help")
      << shortCut(menuItem("Howtousethisprogram1", "Help1", "H&ow to use this program",
                           "Howtousethisprogram1Click"),
                  "F1")
      << menuItem("TechnicalSupport1", "Help1", "&Technical Support", "TechnicalSupport1Click")
      << menuItem("N3", "Help1", "-")
      << menuItem("About1", "Help1", "&About", "About1Click")
      << menuItem("AboutQt1", "Help1", "About &Qt", "AboutQt1Click");

    // The supporter's settings are plain strings and flags, applied in the second pass with the
    // other non-reference settings.
    d << ComponentDefinition{
        QStringLiteral("SetSup"), QStringLiteral("TSetupSupporter"), QString(), QRect(48, 8, 0, 0),
        {{QStringLiteral("CompanyName"), QStringLiteral("NORVEL")},
         {QStringLiteral("CardNameA"), QStringLiteral("TWINPORT-2")},
         {QStringLiteral("CardNameB"), QStringLiteral("TWINPORT-2")},
         {QStringLiteral("CallHow"),
          QStringLiteral("Monday through Friday, 8 a.m. to 5 p.m. Eastern Time, "
                         "at (555) 010-4477")},
         {QStringLiteral("MultiPort"), true},
         {QStringLiteral("ChangeButtons"), true}},
        {}};

    return d;
}

} // namespace

const FormDefinition &mainFormDefinition()
{
    // A function-local static, initialised on the first call; every later call returns the same
    // list without building it again.
    static const FormDefinition definition = build();
    return definition;
}
