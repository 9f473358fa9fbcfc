#include "FormLoader.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QMetaProperty>

#include <map>
#include <optional>

#include "Exceptions.h"
#include "MouseEvents.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPopupMenu.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

FormLoader::FormLoader(QMainWindow *form, HandlerTable handlers)
    : m_form(form), m_handlers(std::move(handlers))
{
}

void FormLoader::setValueReader(QMetaType type, ValueReader reader)
{
    m_readers.insert(type.id(), std::move(reader));
}

QObject *FormLoader::find(const QString &name) const
{
    return m_components.value(name);
}

namespace {

// Makes a component of one class: widgets go on their parent widget (the
// window's client area for the window's own controls), components that are
// not widgets belong to the window.
using Factory = QObject *(*)(QMainWindow *form, QObject *parent, QWidget *parentWidget);

template<typename Control>
QObject *makeControl(QMainWindow *, QObject *, QWidget *parentWidget)
{
    return new Control(parentWidget);
}

QObject *makeMainMenu(QMainWindow *form, QObject *, QWidget *)
{
    return new TMainMenu(form, form->menuBar());
}

QObject *makeSupporter(QMainWindow *form, QObject *, QWidget *)
{
    return new TSetupSupporter(form);
}

// Menu items belong to the window; their parent in the definition is the
// menu or item that lists them.
QObject *makeMenuItem(QMainWindow *form, QObject *parent, QWidget *)
{
    auto *item = new TMenuItem(form);
    if (auto *menu = qobject_cast<TMainMenu *>(parent))
        menu->add(item);
    else if (auto *popup = qobject_cast<TPopupMenu *>(parent))
        popup->add(item);
    else if (auto *parentItem = qobject_cast<TMenuItem *>(parent))
        parentItem->add(item);
    return item;
}

QObject *makePopupMenu(QMainWindow *form, QObject *, QWidget *)
{
    return new TPopupMenu(form);
}

// Every class a definition may name.
const QHash<QString, Factory> &factories()
{
    static const QHash<QString, Factory> table{
        {QStringLiteral("TBoardImage"), &makeControl<TBoardImage>},
        {QStringLiteral("TBoardHighlight"), &makeControl<TBoardHighlight>},
        {QStringLiteral("TRadioPanel"), &makeControl<TRadioPanel>},
        {QStringLiteral("TTwoJumper"), &makeControl<TTwoJumper>},
        {QStringLiteral("TThreeJumper"), &makeControl<TThreeJumper>},
        {QStringLiteral("TLabel"), &makeControl<TLabel>},
        {QStringLiteral("TComboBox"), &makeControl<TComboBox>},
        {QStringLiteral("TMainMenu"), &makeMainMenu},
        {QStringLiteral("TPopupMenu"), &makePopupMenu},
        {QStringLiteral("TMenuItem"), &makeMenuItem},
        {QStringLiteral("TSetupSupporter"), &makeSupporter},
    };
    return table;
}

// "[akLeft,akTop]" or "akLeft|akTop" as the keys of a flag type.
QByteArray flagKeys(const QString &text)
{
    QString keys = text.trimmed();
    if (keys.startsWith(QLatin1Char('[')) && keys.endsWith(QLatin1Char(']')))
        keys = keys.mid(1, keys.size() - 2);
    keys.replace(QLatin1Char(','), QLatin1Char('|'));
    keys.remove(QLatin1Char(' '));
    return keys.toLatin1();
}

// The toolkit's event types, as messages name them: an event is a published
// property of one of these types.
const QHash<int, QString> &eventTypes()
{
    static const QHash<int, QString> table{
        {qMetaTypeId<TNotifyEvent>(), QStringLiteral("notify event")},
        {qMetaTypeId<TMouseEvent>(), QStringLiteral("mouse event")},
        {qMetaTypeId<TMouseMoveEvent>(), QStringLiteral("mouse-move event")},
    };
    return table;
}

} // namespace

QObject *FormLoader::create(const ComponentDefinition &def)
{
    QObject *parentObject = def.parent.isEmpty() ? m_form : find(def.parent);
    if (!parentObject) {
        m_errors << QStringLiteral("%1: unknown parent %2").arg(def.name, def.parent);
        return nullptr;
    }
    QWidget *parentWidget = parentObject == m_form ? m_form->centralWidget()
                                                   : qobject_cast<QWidget *>(parentObject);
    const Factory factory = factories().value(def.className);
    if (!factory) {
        m_errors << QStringLiteral("%1: unknown class %2").arg(def.name, def.className);
        return nullptr;
    }
    QObject *component = factory(m_form, parentObject, parentWidget);
    component->setObjectName(def.name);
    if (auto *widget = qobject_cast<QWidget *>(component); widget && !def.bounds.isNull())
        widget->setGeometry(def.bounds);
    return component;
}

void FormLoader::apply(QObject *component, const PropertyValue &property)
{
    const QString &name = property.name;
    QVariant value = property.value;

    if (value.userType() == qMetaTypeId<ComponentReference>()) {
        QObject *target = find(value.value<ComponentReference>().name);
        if (!target) {
            m_errors << QStringLiteral("%1.%2: unknown component").arg(component->objectName(),
                                                                       name);
            return;
        }
        // A reference property takes a component of its own class or one
        // derived from it; the property's writer refuses any other.
        value = QVariant::fromValue(target);
    }

    if (name == QLatin1String("BevelOuter"))
        return; // option panels draw no bevel of their own
    if (name == QLatin1String("TabOrder"))
        return; // applied once every sibling exists

    // "Constraints.MinWidth": a field of a property that holds a value type.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString head = dot < 0 ? name : name.left(dot);
    const QMetaObject *meta = component->metaObject();
    const int index = meta->indexOfProperty(head.toLatin1().constData());
    if (index < 0) {
        m_errors << QStringLiteral("%1.%2: no such property").arg(component->objectName(), name);
        return;
    }
    const QMetaProperty metaProperty = meta->property(index);
    if (dot < 0) {
        write(component, name, metaProperty, nullptr, value);
        return;
    }
    QVariant whole = metaProperty.read(component);
    const QMetaObject *gadget = whole.metaType().metaObject();
    const int fieldIndex = gadget && (whole.metaType().flags() & QMetaType::IsGadget)
                               ? gadget->indexOfProperty(name.mid(dot + 1).toLatin1())
                               : -1;
    if (fieldIndex < 0) {
        m_errors << QStringLiteral("%1.%2: no such property").arg(component->objectName(), name);
        return;
    }
    if (write(component, name, gadget->property(fieldIndex), whole.data(), value)
        && !metaProperty.write(component, whole))
        m_errors << QStringLiteral("%1.%2: cannot be written").arg(component->objectName(), name);
}

// Writes one property of the component, or a field of the value type at
// gadget; enumerations and sets may be given by their keys, values of a type
// with a reader as what the definition stores for them.
bool FormLoader::write(QObject *component, const QString &name,
                       const QMetaProperty &metaProperty, void *gadget, QVariant value)
{
    std::optional<QObject> holder; // what a reader makes for the value, until written
    if (const auto reader = m_readers.constFind(metaProperty.metaType().id());
        reader != m_readers.constEnd()) {
        try {
            value = (*reader)(value, &holder.emplace());
        } catch (const Exception &e) {
            m_errors << QStringLiteral("%1.%2: %3")
                            .arg(component->objectName(), name, e.message());
            return false;
        }
    }
    if (metaProperty.isEnumType() && value.typeId() == QMetaType::QString) {
        const QMetaEnum enumerator = metaProperty.enumerator();
        bool ok = false;
        const int key = enumerator.isFlag()
                            ? enumerator.keysToValue(flagKeys(value.toString()), &ok)
                            : enumerator.keyToValue(value.toString().toLatin1(), &ok);
        if (!ok) {
            m_errors << QStringLiteral("%1.%2: unknown value %3")
                            .arg(component->objectName(), name, value.toString());
            return false;
        }
        value = key;
    }
    const bool written = gadget ? metaProperty.writeOnGadget(gadget, std::move(value))
                                : metaProperty.write(component, std::move(value));
    if (!written)
        m_errors << QStringLiteral("%1.%2: cannot be written").arg(component->objectName(), name);
    return written;
}

// Any component that publishes an event of that name takes the window's
// handler, when the handler is of the event's type.
void FormLoader::bind(QObject *component, const EventBinding &binding)
{
    const auto handler = m_handlers.constFind(binding.handler);
    if (handler == m_handlers.constEnd()) {
        m_errors << QStringLiteral("%1.%2: unknown handler %3")
                        .arg(component->objectName(), binding.event, binding.handler);
        return;
    }
    const QMetaObject *meta = component->metaObject();
    const int index = meta->indexOfProperty(binding.event.toLatin1().constData());
    const QMetaProperty event = index < 0 ? QMetaProperty() : meta->property(index);
    const QString eventType = eventTypes().value(event.metaType().id());
    if (eventType.isEmpty()) {
        m_errors << QStringLiteral("%1: no event %2").arg(component->objectName(), binding.event);
        return;
    }
    if (handler->metaType() != event.metaType()) {
        const QString handlerType = eventTypes().value(
            handler->metaType().id(), QString::fromLatin1(handler->metaType().name()));
        m_errors << QStringLiteral("%1.%2: handler %3 handles a %4, not a %5")
                        .arg(component->objectName(), binding.event, binding.handler,
                             handlerType, eventType);
        return;
    }
    if (!event.write(component, *handler))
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
