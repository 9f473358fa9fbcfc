/*
 * Assembles a printable setup sheet from the main window's current state: the support component's
 * header and company text, the photograph and its bounds, and one numbered option per settings
 * title. Titles come from the Settings menu, topped up with circle titles. Each title is matched
 * to circles on the photograph, which give its marks and its panel, and the panel's option table
 * row gives its value. Every call reads the controls again, so a sheet shows the jumpers as drawn
 * at that moment.
 */
#include "TGuideSheet.h"

#include <QLabel>

#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TComboBox.h"
#include "TJumperAccessible.h"
#include "TJumperBase.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TOption.h"
#include "TPicture.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"

namespace {

// Only direct children of the photograph that are settings circles and name a panel count; with no
// photograph the list is empty.
QList<TBoardHighlight *> settingCircles(const TMainForm &form)
{
    QList<TBoardHighlight *> circles;
    if (!form.BoardImage1)
        return circles;
    for (TBoardHighlight *circle :
         form.BoardImage1->findChildren<TBoardHighlight *>(Qt::FindDirectChildrenOnly)) {
        if (circle->HighlightType() == htSettings && circle->RadioPanel())
            circles << circle;
    }
    return circles;
}

} // namespace

QStringList TGuideSheet::OptionTitles(const TMainForm &form)
{
    // The circles add their entries at their first paint; before that the
    // menu is not there yet, and the circles' child order is the order in
    // which they will add them.
    QStringList titles;
    if (form.MainMenu1) {
        for (TMenuItem *top :
             form.MainMenu1->itemsCaptioned(TBoardHighlight::TypeMenuCaption(htSettings))) {
            for (TMenuItem *entry : top->items())
                titles << entry->caption();
        }
    }
    const QList<TBoardHighlight *> circles = settingCircles(form);
    // Titles already taken from the menu are not added twice, so before the first paint the list
    // comes from the circles alone, in their child order.
    for (TBoardHighlight *circle : circles) {
        if (!titles.contains(circle->Title()))
            titles << circle->Title();
    }
    return titles;
}

QString TGuideSheet::ValueOf(const TMainForm &form, const TRadioPanel *panel)
{
    // What the drawing shows: the item's name when the item says it all,
    // the drawing's own name otherwise (a cap fitted nowhere is no value).
    const TOption option = TOption::Of(form, panel);
    if (!option.isValid())
        return QString();
    // For the clock, a cap fitted nowhere is drawing 2 with item 0; item 0 first maps to drawing
    // 0, so the item does not say it all and the name "No cap fitted" is returned.
    const int drawn = option.DrawnIndex();
    if (!option.ItemSaysAll(drawn))
        return option.drawing(drawn).Name;
    return option.box()->Items().value(option.drawing(drawn).Item);
}

QList<TGuideSheet::Entry> TGuideSheet::OptionEntries(const TMainForm &form)
{
    QList<Entry> entries;
    const QList<TBoardHighlight *> circles = settingCircles(form);
    for (const QString &title : OptionTitles(form)) {
        // The first circle with the title gives its panel; a title that no circle carries gets no
        // entry.
        for (TBoardHighlight *circle : circles) {
            if (circle->Title() == title) {
                entries << Entry{title, circle->RadioPanel()};
                break;
            }
        }
    }
    return entries;
}

TSetupSheet TGuideSheet::Build(const TMainForm &form)
{
    TSetupSheet sheet;
    const TSetupSupporter *supporter = form.SetSup;
    if (supporter) {
        const QLabel *header = supporter->HeaderLabel();
        sheet.Heading = header && !header->text().isEmpty() ? header->text()
                                                            : supporter->HeaderText(true);
        sheet.SupportPhrase = supporter->CallHow();
        sheet.CompanyName = supporter->CompanyName();
    }
    sheet.Date = QDate::currentDate();
    if (form.BoardImage1) {
        sheet.Photograph = form.BoardImage1->Picture()->graphic();
        sheet.PhotographBounds = form.BoardImage1->TargetRect();
        // The card in the photograph has its jumpers as it left the factory.
        sheet.PhotographCaption = QStringLiteral(
            "The photograph shows the card as shipped; its jumpers may differ from the "
            "settings below. Set them as the table shows.");
    }

    const QList<TBoardHighlight *> circles = settingCircles(form);
    const QStringList titles = OptionTitles(form);
    // Numbers follow title positions, so a title with no circle is skipped but still uses up its
    // number: titles A, B and C, where only A and C have circles, give options 1 and 3.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const int number = int(i) + 1;
        const TRadioPanel *panel = nullptr;
        // Every circle with the title gets a mark with the same number; the panel is taken from
        // the last of them.
        for (TBoardHighlight *circle : circles) {
            if (circle->Title() != titles.at(i))
                continue;
            panel = circle->RadioPanel();
            sheet.Marks << TSetupSheet::Mark{circle->geometry(), number};
        }
        if (!panel)
            continue;
        TSetupSheet::Option option;
        option.Number = number;
        option.Title = TBoardHighlight::StripAccelerators(titles.at(i));
        option.Value = ValueOf(form, panel);
        option.Lines = panel->Lines();
        for (const TJumperBase *jumper :
             panel->findChildren<TJumperBase *>(Qt::FindDirectChildrenOnly)) {
            option.Jumpers << jumper;
            QList<TSetupSheet::PinLabel> labels;
            for (const QLabel *label : TJumperAccessible::Labels(jumper)) {
                labels << TSetupSheet::PinLabel{label->text().remove(QLatin1Char('&')),
                                                label->geometry().translated(-jumper->pos())};
            }
            option.Labels << labels;
        }
        sheet.Options << option;
    }
    return sheet;
}

QString TGuideSheet::FileName(const TMainForm &form)
{
    // Without a card name the file is just setup-sheet.pdf.
    const QString card = form.SetSup ? form.SetSup->CardName() : QString();
    return (card.isEmpty() ? QString() : card.toLower() + QLatin1Char('-'))
           + QStringLiteral("setup-sheet.pdf");
}
