/*
 * Links the main form's option widgets to the settings file format. Schema and Choices read
 * titles, drop-down items, drawings and the drawn state from each valid TOption, in the order
 * TGuideSheet::OptionEntries gives them. Apply replays parsed choices back onto the widgets. Open
 * checks a file against the current Schema and applies it only when the read succeeded; Save
 * writes the current Schema and Choices together through WriteFileSafely. The dialog commands
 * first get a file name and let the dialog close, then call Open or Save and report a failure in a
 * message box.
 */
#include "TSettingsDocument.h"

#include <QDir>
#include <QFileDialog>

#include "FileWriter.h"
#include "SaveFileDialog.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TComboBox.h"
#include "TFilePlaces.h"
#include "TGuideSheet.h"
#include "TJumperBase.h"
#include "TMainForm.h"
#include "TOption.h"
#include "TSetupSupporter.h"

// Entries whose panel names no option row are dropped here exactly as Schema drops them, so index
// i means the same option in both lists and in the file's choices.
QList<TOption> TSettingsDocument::Options(const TMainForm &form)
{
    QList<TOption> options;
    for (const TGuideSheet::Entry &entry : TGuideSheet::OptionEntries(form)) {
        const TOption option = TOption::Of(form, entry.Panel);
        if (option.isValid())
            options << option;
    }
    return options;
}

TSettingsFile::Schema TSettingsDocument::Schema(const TMainForm &form)
{
    TSettingsFile::Schema schema;
    // With no setup supporter the card name is empty, and Read then accepts only a card line with
    // an empty value.
    schema.Card = form.SetSup ? form.SetSup->CardName() : QString();
    for (const TGuideSheet::Entry &entry : TGuideSheet::OptionEntries(form)) {
        const TOption option = TOption::Of(form, entry.Panel);
        if (!option.isValid())
            continue;
        TSettingsFile::Option o;
        // Ampersands are stripped so the title matches what a user sees and types into the file.
        o.Title = TBoardHighlight::StripAccelerators(entry.Title);
        o.Items = option.box()->Items();
        // Drawings and DrawingItems are filled in step, so DrawingItems[k] is the item that
        // drawing k stands for.
        for (const OptionDrawing &drawing : option.row().Drawings) {
            o.Drawings << drawing.Name;
            o.DrawingItems << drawing.Item;
        }
        schema.Options << o;
    }
    return schema;
}

QList<TSettingsFile::Choice> TSettingsDocument::Choices(const TMainForm &form)
{
    QList<TSettingsFile::Choice> choices;
    for (const TOption &option : Options(form)) {
        // Item and Drawing both come from the drawing the jumpers show, not from the drop-down's
        // current index, so the saved pair describes one drawing.
        const int drawn = option.DrawnIndex();
        choices << TSettingsFile::Choice{option.drawing(drawn).Item, drawn};
    }
    return choices;
}

void TSettingsDocument::Apply(TMainForm &form, const QList<TSettingsFile::Choice> &choices)
{
    const QList<TOption> options = Options(form);
    // Extra options or extra choices are ignored; Read gives one choice per schema option, so the
    // counts match while the form's options are unchanged.
    for (qsizetype i = 0; i < options.size() && i < choices.size(); ++i) {
        const TOption &option = options.at(i);
        const TSettingsFile::Choice &choice = choices.at(i);
        TComboBox *box = option.box();
        // setItemIndex raises no user event (see TOption), so the change handler is called by hand
        // to draw the item as a user's choice would.
        box->setItemIndex(choice.Item);
        if (box->OnChange())
            box->OnChange()(box);
        // A drawing the item does not draw by itself (a cap fitted nowhere)
        // is reached as the user reaches it: by clicking the jumper on.
        const OptionDrawing &target = option.drawing(choice.Drawing);
        for (qsizetype j = 0; j < option.jumpers().size(); ++j) {
            TJumperBase *jumper = option.jumpers().at(j);
            // Each jumper is clicked at most three times, which bounds the loop if its state never
            // reaches the target; States.value(j) gives 0 when the drawing lists fewer states than
            // there are jumpers.
            for (int click = 0; click < 3 && TOption::StateOf(jumper) != target.States.value(j);
                 ++click)
                jumper->Click();
        }
    }
}

TSettingsFile::Result TSettingsDocument::Open(TMainForm &form, const QString &fileName)
{
    // The schema is built from the live form, so a file is checked against the card and options
    // shown now; on failure nothing is applied and the file is not recorded as used.
    TSettingsFile::Result result = TSettingsFile::ReadFile(fileName, Schema(form));
    if (result.Ok) {
        Apply(form, result.Choices);
        TFilePlaces::SettingsFileUsed(form, fileName);
    }
    return result;
}

bool TSettingsDocument::Save(const TMainForm &form, const QString &fileName, QString &error)
{
    // Schema and Choices are taken from the form at the same moment and written in one call;
    // WriteFileSafely fills error when the write fails.
    return WriteFileSafely(fileName, TSettingsFile::Write(Schema(form), Choices(form)), error);
}

QString TSettingsDocument::NameFilter()
{
    return QStringLiteral("Settings files (*.%1)").arg(TSettingsFile::Suffix());
}

QString TSettingsDocument::DefaultPath(const TMainForm &form)
{
    // A remembered settings name wins; otherwise the lower-cased card name, or "settings" when
    // there is no card, gets the suffix, so card "ABC" gives "abc.twinport".
    QString name = TFilePlaces::SettingsName(form);
    if (name.isEmpty()) {
        const QString card = form.SetSup ? form.SetSup->CardName().toLower() : QString();
        name = (card.isEmpty() ? QStringLiteral("settings") : card) + QLatin1Char('.')
               + TSettingsFile::Suffix();
    }
    return QDir(TFilePlaces::Folder(form)).filePath(name);
}

namespace {

// The settings filter is listed first, so the dialog selects it by default; the default suffix is
// appended to a typed name that has none.
void prepare(QFileDialog &dialog, const QString &name)
{
    dialog.setObjectName(name);
    dialog.setNameFilters({TSettingsDocument::NameFilter(), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(TSettingsFile::Suffix());
}

// Used both as the save dialog's own failure callback and after Save fails, so both paths show the
// same message; reason is a fragment that gets its full stop here.
void reportSaveFailure(const QString &fileName, const QString &reason)
{
    Application()->messageBox(QStringLiteral("The settings could not be saved as \"%1\".\n\n%2.")
                                  .arg(QDir::toNativeSeparators(fileName), reason),
                              TSettingsDocument::SaveTitle(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool TSettingsDocument::OpenAndReport(TMainForm *form, const QString &fileName)
{
    // Open applies nothing on failure, so only the message is left to show.
    const TSettingsFile::Result result = Open(*form, fileName);
    if (result.Ok)
        return true;
    ReportOpenFailure(fileName, result);
    return false;
}

void TSettingsDocument::ReportOpenFailure(const QString &fileName,
                                          const TSettingsFile::Result &result)
{
    Application()->messageBox(QStringLiteral("The settings file \"%1\" could not be opened.\n\n%2")
                                  .arg(QDir::toNativeSeparators(fileName), result.Error),
                              OpenTitle(), MB_OK | MB_ICONEXCLAMATION);
}

void TSettingsDocument::OpenWithDialog(TMainForm *form)
{
    QString fileName;
    {
        QFileDialog dialog(form, OpenTitle());
        prepare(dialog, QStringLiteral("OpenSettingsDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(TFilePlaces::Folder(*form));
        // Cancelling, or accepting with no file selected, leaves the form untouched.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        fileName = dialog.selectedFiles().constFirst();
    }
    // The dialog is gone first: its file-name completion list may still be
    // up when Return accepted it, holding the keyboard until it goes.
    OpenAndReport(form, fileName);
}

void TSettingsDocument::SaveWithDialog(TMainForm *form)
{
    QString fileName;
    {
        SaveFileDialog dialog(form, SaveTitle(), &reportSaveFailure);
        prepare(dialog, QStringLiteral("SaveSettingsDialog"));
        dialog.selectFile(DefaultPath(*form));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        fileName = dialog.selectedFiles().constFirst();
    } // as for opening: the dialog and its completion list go first
    QString error;
    // Only a successful save is recorded as the settings file in use.
    if (Save(*form, fileName, error))
        TFilePlaces::SettingsFileUsed(*form, fileName);
    else
        reportSaveFailure(fileName, error);
}
