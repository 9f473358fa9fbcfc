#include "FormLoader.h"

#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaProperty>

#include <map>

#include "Exceptions.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TJumperBase.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPicture.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

FormLoader::FormLoader(QMainWindow *form, HandlerTable handlers)
    : m_form(form), m_handlers(std::move(handlers))
{
}

QObject *FormLoader::find(const QString &name) const
{
    return m_components.value(name);
}

QObject *FormLoader::create(const ComponentDefinition &def)
{
    QObject *parentObject = def.parent.isEmpty() ? m_form : find(def.parent);
    if (!parentObject) {
        m_errors << QStringLiteral("%1: unknown parent %2").arg(def.name, def.parent);
        return nullptr;
    }
    // Controls whose parent is the window sit on its client area.
    QWidget *parentWidget = qobject_cast<QWidget *>(parentObject);
    if (parentObject == m_form)
        parentWidget = m_form->centralWidget();

    const QString &cls = def.className;
    QObject *component = nullptr;
    if (cls == QLatin1String("TBoardImage"))
        component = new TBoardImage(parentWidget);
    else if (cls == QLatin1String("TBoardHighlight"))
        component = new TBoardHighlight(parentWidget);
    else if (cls == QLatin1String("TRadioPanel"))
        component = new TRadioPanel(parentWidget);
    else if (cls == QLatin1String("TTwoJumper"))
        component = new TTwoJumper(parentWidget);
    else if (cls == QLatin1String("TThreeJumper"))
        component = new TThreeJumper(parentWidget);
    else if (cls == QLatin1String("TLabel"))
        component = new TLabel(parentWidget);
    else if (cls == QLatin1String("TComboBox"))
        component = new TComboBox(parentWidget);
    else if (cls == QLatin1String("TMainMenu"))
        component = new TMainMenu(m_form, m_form->menuBar());
    else if (cls == QLatin1String("TSetupSupporter"))
        component = new TSetupSupporter(m_form);
    else if (cls == QLatin1String("TMenuItem")) {
        // Menu items belong to the window; their parent is a menu or item.
        auto *item = new TMenuItem(m_form);
        if (auto *menu = qobject_cast<TMainMenu *>(parentObject))
            menu->add(item);
        else if (auto *parentItem = qobject_cast<TMenuItem *>(parentObject))
            parentItem->add(item);
        component = item;
    }
    if (!component) {
        m_errors << QStringLiteral("%1: unknown class %2").arg(def.name, cls);
        return nullptr;
    }
    component->setObjectName(def.name);
    if (auto *widget = qobject_cast<QWidget *>(component); widget && !def.bounds.isNull())
        widget->setGeometry(def.bounds);
    return component;
}

void FormLoader::apply(QObject *component, const PropertyValue &property)
{
    const QString &name = property.name;
    const QVariant &value = property.value;

    if (value.userType() == qMetaTypeId<ComponentReference>()) {
        QObject *target = find(value.value<ComponentReference>().name);
        if (!target) {
            m_errors << QStringLiteral("%1.%2: unknown component").arg(component->objectName(),
                                                                       name);
            return;
        }
        if (auto *board = qobject_cast<TBoardImage *>(component)) {
            if (name == QLatin1String("First")) {
                board->setFirst(qobject_cast<TBoardHighlight *>(target));
                return;
            }
            if (name == QLatin1String("Menu")) {
                board->setMenu(qobject_cast<TMainMenu *>(target));
                return;
            }
        }
        if (auto *circle = qobject_cast<TBoardHighlight *>(component);
            circle && name == QLatin1String("RadioPanel")) {
            circle->setRadioPanel(qobject_cast<TRadioPanel *>(target));
            return;
        }
        m_errors << QStringLiteral("%1.%2: not a reference").arg(component->objectName(), name);
        return;
    }

    if (name == QLatin1String("Caption")) {
        if (auto *label = qobject_cast<TLabel *>(component))
            label->setCaption(value.toString());
        else if (auto *item = qobject_cast<TMenuItem *>(component))
            item->setCaption(value.toString());
        return;
    }
    if (name == QLatin1String("Alignment")) {
        if (auto *label = qobject_cast<TLabel *>(component))
            label->setRightJustify(value.toString() == QLatin1String("taRightJustify"));
        return;
    }
    if (name == QLatin1String("BevelOuter"))
        return; // option panels draw no bevel of their own
    if (name == QLatin1String("TabOrder"))
        return; // applied once every sibling exists
    if (name == QLatin1String("Picture")) {
        auto *board = qobject_cast<TBoardImage *>(component);
        QFile file(value.toString());
        if (!board || !file.open(QIODevice::ReadOnly)) {
            m_errors << QStringLiteral("%1.Picture: %2 cannot be read")
                            .arg(component->objectName(), value.toString());
            return;
        }
        if (m_pictureLoader)
            m_pictureLoader(board, file.readAll());
        return;
    }

    const QMetaObject *meta = component->metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    if (index < 0) {
        m_errors << QStringLiteral("%1.%2: no such property").arg(component->objectName(), name);
        return;
    }
    QMetaProperty metaProperty = meta->property(index);
    QVariant converted = value;
    if (metaProperty.isEnumType() && value.typeId() == QMetaType::QString) {
        bool ok = false;
        const int key = metaProperty.enumerator().keyToValue(value.toString().toLatin1(), &ok);
        if (!ok) {
            m_errors << QStringLiteral("%1.%2: unknown value %3")
                            .arg(component->objectName(), name, value.toString());
            return;
        }
        converted = key;
    }
    if (!metaProperty.write(component, converted))
        m_errors << QStringLiteral("%1.%2: cannot be written").arg(component->objectName(), name);
}

void FormLoader::bind(QObject *component, const EventBinding &binding)
{
    const auto handler = m_handlers.constFind(binding.handler);
    if (handler == m_handlers.constEnd()) {
        m_errors << QStringLiteral("%1.%2: unknown handler %3")
                        .arg(component->objectName(), binding.event, binding.handler);
        return;
    }
    const TNotifyEvent &event = *handler;
    if (binding.event == QLatin1String("OnClick")) {
        if (auto *jumper = qobject_cast<TJumperBase *>(component))
            return jumper->setOnClick(event);
        if (auto *item = qobject_cast<TMenuItem *>(component))
            return item->setOnClick(event);
        if (auto *circle = qobject_cast<TBoardHighlight *>(component))
            return circle->setOnClick(event);
        if (auto *board = qobject_cast<TBoardImage *>(component))
            return board->setOnClick(event);
    } else if (binding.event == QLatin1String("OnDblClick")) {
        if (auto *board = qobject_cast<TBoardImage *>(component))
            return board->setOnDblClick(event);
    } else if (binding.event == QLatin1String("OnChange")) {
        if (auto *combo = qobject_cast<TComboBox *>(component))
            return combo->setOnChange(event);
    } else if (binding.event == QLatin1String("OnEnter")) {
        if (auto *panel = qobject_cast<TRadioPanel *>(component))
            return panel->setOnEnter(event);
    }
    m_errors << QStringLiteral("%1: no event %2").arg(component->objectName(), binding.event);
}

QStringList FormLoader::load(const FormDefinition &definition)
{
    m_errors.clear();
    for (const ComponentDefinition &def : definition) {
        if (m_components.contains(def.name)) {
            m_errors << QStringLiteral("%1: defined twice").arg(def.name);
            continue;
        }
        if (QObject *component = create(def))
            m_components.insert(def.name, component);
    }

    // Plain settings and events once every component exists; references
    // between components last, once every component has its settings, so
    // that a writer that looks at other components sees them complete.
    auto isReference = [](const PropertyValue &property) {
        return property.value.userType() == qMetaTypeId<ComponentReference>();
    };
    std::map<QWidget *, std::map<int, QWidget *>> tabOrders;
    for (const ComponentDefinition &def : definition) {
        QObject *component = find(def.name);
        if (!component)
            continue;
        for (const PropertyValue &property : def.properties) {
            if (isReference(property))
                continue;
            if (property.name == QLatin1String("TabOrder")) {
                if (auto *w = qobject_cast<QWidget *>(component))
                    tabOrders[w->parentWidget()][property.value.toInt()] = w;
            }
            apply(component, property);
        }
        for (const EventBinding &binding : def.events)
            bind(component, binding);
    }
    for (const ComponentDefinition &def : definition) {
        if (QObject *component = find(def.name)) {
            for (const PropertyValue &property : def.properties)
                if (isReference(property))
                    apply(component, property);
        }
    }
    for (const auto &[parent, order] : tabOrders) {
        QWidget *previous = nullptr;
        for (const auto &[index, widget] : order) {
            Q_UNUSED(index);
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
    return m_errors;
}
