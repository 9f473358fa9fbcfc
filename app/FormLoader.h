#pragma once

#include <QHash>
#include <QStringList>

#include <functional>

#include "Events.h"
#include "FormDefinition.h"

class QMainWindow;
class QMetaProperty;
class TBoardImage;

// Builds a window's components from its stored definition: creates them in
// order under their parents, applies bounds and settings, resolves the
// references between components once all exist and binds events to the
// window's handlers by name.
class FormLoader
{
public:
    using HandlerTable = QHash<QString, TNotifyEvent>;

    FormLoader(QMainWindow *form, HandlerTable handlers);

    // Puts picture data into a picture panel; reports its own failures.
    using PictureLoader = std::function<void(TBoardImage *, const QByteArray &)>;
    void setPictureLoader(PictureLoader loader) { m_pictureLoader = std::move(loader); }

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
    PictureLoader m_pictureLoader;
};
