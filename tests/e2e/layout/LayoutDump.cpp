// Writes the main window's layout as JSON for the end-to-end tests, which
// must find circles, panels and buttons on the screen without copying their
// numbers: the stored definition gives every component's designed bounds,
// and the form built from it (offscreen, never shown) gives the popups'
// own layout around the option panels.
//   e2e_layout OUTPUT.json
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

#include <cstdio>

#include "MainFormDefinition.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TMainForm.h"
#include "TRadioPanel.h"

namespace {

QJsonArray rectJson(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QString referenceName(const ComponentDefinition &def, const char *property)
{
    for (const PropertyValue &p : def.properties) {
        if (p.name == QLatin1String(property) && p.value.canConvert<ComponentReference>())
            return p.value.value<ComponentReference>().name;
    }
    return {};
}

// The popup's client area and the buttons and panel in it, in its client
// coordinates; shown once offscreen so that the popup lays itself out.
QJsonObject popupJson(TBoardHighlight *circle, TRadioPanel *panel)
{
    circle->ShowPopup();
    QWidget *popup = panel->window();
    QJsonObject o;
    o[QStringLiteral("client")] = rectJson(QRect(QPoint(0, 0), popup->size()));
    o[QStringLiteral("panel")] = rectJson(QRect(panel->mapTo(popup, QPoint(0, 0)), panel->size()));
    for (const char *name : {"PreviousButton", "NextButton", "DoneButton"}) {
        if (auto *button = popup->findChild<QWidget *>(QLatin1String(name)))
            o[QLatin1String(name)] = rectJson(button->geometry());
    }
    popup->hide();
    return o;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: e2e_layout OUTPUT.json\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TMainForm form;
    Application()->setMainForm(&form);

    const QMetaEnum types = QMetaEnum::fromType<HighlightTypes::THighlightType>();
    QJsonArray highlights, panels, components;
    QJsonObject board;
    for (const ComponentDefinition &def : mainFormDefinition()) {
        QJsonObject c;
        c[QStringLiteral("name")] = def.name;
        c[QStringLiteral("type")] = def.className;
        c[QStringLiteral("parent")] = def.parent;
        c[QStringLiteral("rect")] = rectJson(def.bounds);
        if (def.className == QLatin1String("TBoardHighlight")) {
            auto *circle = form.findChild<TBoardHighlight *>(def.name);
            if (!circle) {
                std::fprintf(stderr, "no circle %s\n", qPrintable(def.name));
                return 1;
            }
            c[QStringLiteral("link")] = referenceName(def, "RadioPanel");
            c[QStringLiteral("title")] = TBoardHighlight::StripAccelerators(circle->Title());
            c[QStringLiteral("highlightType")] =
                QLatin1String(types.valueToKey(int(circle->HighlightType())));
            highlights.append(c);
        } else if (def.className == QLatin1String("TRadioPanel")) {
            panels.append(c);
        } else if (def.className == QLatin1String("TBoardImage")) {
            board = c;
        }
        components.append(c);
    }

    // One popup per option panel, opened from the first circle linked to it.
    QJsonObject popups;
    for (const QJsonValue &h : std::as_const(highlights)) {
        const QString link = h[QStringLiteral("link")].toString();
        if (popups.contains(link))
            continue;
        auto *circle = form.findChild<TBoardHighlight *>(h[QStringLiteral("name")].toString());
        auto *panel = form.findChild<TRadioPanel *>(link);
        if (!panel) {
            std::fprintf(stderr, "no panel %s\n", qPrintable(link));
            return 1;
        }
        popups[link] = popupJson(circle, panel);
    }

    QJsonObject root;
    root[QStringLiteral("board")] = board;
    root[QStringLiteral("highlights")] = highlights;
    root[QStringLiteral("panels")] = panels;
    root[QStringLiteral("popups")] = popups;
    root[QStringLiteral("components")] = components;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(QJsonDocument(root).toJson()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
