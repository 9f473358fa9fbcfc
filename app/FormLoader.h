#pragma once

#include <QHash>
#include <QStringList>

#include <functional>

#include "Events.h"
#include "FormDefinition.h"

class QMainWindow;
class QMetaProperty;

// Builds a window's components from its stored definition: creates them in
// order under their parents, applies bounds and settings, resolves the
// references between components once all exist and binds events to the
// window's handlers by name.
class FormLoader
{
public:
    // The window's handlers by name, each held as the event type it handles
    // (TNotifyEvent, TMouseEvent, TMouseMoveEvent); an event takes only a
    // handler of its own type.
    using HandlerTable = QHash<QString, QVariant>;

    FormLoader(QMainWindow *form, HandlerTable handlers);

    // Makes a value of one property type from what a definition stores for
    // it, such as a picture from the picture's data. Objects it makes for
    // the value belong to holder, which lives until the value is written.
    // A reader that cannot make the value throws Exception; the property
    // then keeps what it holds and the message is reported.
    using ValueReader = std::function<QVariant(const QVariant &stored, QObject *holder)>;
    void setValueReader(QMetaType type, ValueReader reader);

    // Returns a description of every setting that could not be applied;
    // empty when the definition loaded whole.
    QStringList load(const FormDefinition &definition);

private:
    QObject *create(const ComponentDefinition &def);
    void apply(QObject *component, const PropertyValue &property);
    bool write(QObject *component, const QString &name, const QMetaProperty &metaProperty,
               void *gadget, QVariant value);
    void bind(QObject *component, const EventBinding &binding);
    QObject *find(const QString &name) const;

    QMainWindow *m_form;
    HandlerTable m_handlers;
    QHash<QString, QObject *> m_components;
    QStringList m_errors;
    QHash<int, ValueReader> m_readers; // by the property's type
};
