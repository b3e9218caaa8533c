/*
 * Makes late-bound calls on a QObject through Qt's meta-object system. A call by number is first
 * turned into a member name through the class infos, then takes the same path as a call by name:
 * find the method, convert the arguments, invoke. Properties are looked up by name in the same
 * way. A call that can't be made throws DispatchError, whereas connecting an event and loading a
 * plug-in report failure in their return value. Loading ends by wrapping the new widget in a
 * Dispatch, ready for calls.
 */
#include "platform/dispatch/Dispatch.h"

#include "platform/dispatch/ControlFactory.h"

#include <QDir>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPluginLoader>
#include <QWidget>
#include <array>

namespace dispatch {

namespace {

// QPointer becomes null when its object is destroyed, so a call after the control's deletion ends
// in this error instead of using a dangling pointer.
QObject* live(const QPointer<QObject>& target)
{
    if (target.isNull())
        throw DispatchError(QStringLiteral("Object variable not set: the control is not loaded"));
    return target.data();
}

}  // namespace

QString Dispatch::NameOf(int dispId) const
{
    if (target_.isNull())
        return QString();
    const QMetaObject* mo = target_->metaObject();
    // For dispId 2 the key is "DispId.2", and the value of that class info is the member's name.
    const QByteArray key = "DispId." + QByteArray::number(dispId);
    const int index = mo->indexOfClassInfo(key.constData());
    return index < 0 ? QString() : QString::fromLatin1(mo->classInfo(index).value());
}

QVariant Dispatch::Invoke(int dispId, const QVariantList& args)
{
    // Checked before the lookup because NameOf gives an empty text for a missing target too, which
    // would be reported as an unknown number.
    live(target_);
    const QString name = NameOf(dispId);
    if (name.isEmpty())
        throw DispatchError(QStringLiteral("Member not found: dispatch number %1").arg(dispId));
    return Invoke(name, args);
}

QVariant Dispatch::Invoke(const QString& name, const QVariantList& args)
{
    QObject* obj = live(target_);
    const QMetaObject* mo = obj->metaObject();
    // methodCount covers inherited methods as well. The first public non-signal with the right
    // name and parameter count is taken; parameter types play no part in the choice between
    // overloads.
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal || m.access() != QMetaMethod::Public)
            continue;
        if (QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) != 0 || m.parameterCount() != args.size())
            continue;
        // QMetaMethod::invoke takes at most ten arguments, so a longer list leaves the loop and
        // ends in the error below it.
        if (args.size() > 10)
            break;
        // Convert every argument to the parameter's type.
        std::array<QVariant, 10> converted;
        // These entries only point at the data in `converted`, which must therefore stay alive and
        // unchanged until the invoke is done.
        std::array<QGenericArgument, 10> generic;
        for (int a = 0; a < args.size(); ++a) {
            const QMetaType type = m.parameterMetaType(a);
            converted[a] = args[a];
            if (converted[a].metaType() != type && !converted[a].convert(type))
                throw DispatchError(QStringLiteral("Type mismatch: argument %1 of %2").arg(a + 1).arg(name));
            generic[a] = QGenericArgument(type.name(), converted[a].constData());
        }
        QVariant result;
        QGenericReturnArgument ret;
        // A void method skips this and returns an invalid QVariant. Otherwise the QVariant is
        // built with a value of the return type, giving invoke storage to write into.
        if (m.returnMetaType().isValid() && m.returnMetaType().id() != QMetaType::Void) {
            result = QVariant(m.returnMetaType());
            ret = QGenericReturnArgument(m.returnMetaType().name(), result.data());
        }
        // The direct connection runs the method before invoke returns, so `result` is filled by
        // then. Unused entries stay empty and end the argument list.
        if (!m.invoke(obj, Qt::DirectConnection, ret, generic[0], generic[1], generic[2], generic[3], generic[4],
                      generic[5], generic[6], generic[7], generic[8], generic[9]))
            throw DispatchError(QStringLiteral("The call of %1 failed").arg(name));
        return result;
    }
    throw DispatchError(QStringLiteral("Object doesn't support this property or method: %1").arg(name));
}

QVariant Dispatch::GetProperty(const QString& name) const
{
    QObject* obj = live(target_);
    const QMetaObject* mo = obj->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i)
        if (QString::fromLatin1(mo->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return mo->property(i).read(obj);
    throw DispatchError(QStringLiteral("Object doesn't support this property or method: %1").arg(name));
}

void Dispatch::SetProperty(const QString& name, const QVariant& value)
{
    QObject* obj = live(target_);
    const QMetaObject* mo = obj->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // write gives false for a read-only property, for instance, or for a value that can't be
        // converted to its type.
        if (!p.write(obj, value))
            throw DispatchError(QStringLiteral("Could not set the property %1").arg(name));
        return;
    }
    throw DispatchError(QStringLiteral("Object doesn't support this property or method: %1").arg(name));
}

bool ConnectEvent(QObject* control, const char* signalSignature, QObject* receiver, const char* slotSignature)
{
    if (!control || !receiver)
        return false;
    const QMetaObject* cm = control->metaObject();
    const QMetaObject* rm = receiver->metaObject();
    // Normalizing removes spacing differences, so "Moved(int, int)" finds "Moved(int,int)".
    const int s = cm->indexOfSignal(QMetaObject::normalizedSignature(signalSignature).constData());
    const int r = rm->indexOfMethod(QMetaObject::normalizedSignature(slotSignature).constData());
    if (s < 0 || r < 0)
        return false;
    // The connection handle converts to false when Qt refuses the pair, such as for incompatible
    // parameters.
    return static_cast<bool>(QObject::connect(control, cm->method(s), receiver, rm->method(r), Qt::DirectConnection));
}

LoadedControl LoadControl(const QString& folder, const QString& library, QWidget* parent)
{
    LoadedControl out;
    // Destroying the loader doesn't unload the library, so the control's code stays in memory
    // after this function returns.
    QPluginLoader loader(QDir(folder).filePath(library));
    QObject* instance = loader.instance();
    if (!instance) {
        out.error = loader.errorString();
        return out;
    }
    auto* factory = qobject_cast<IControlFactory*>(instance);
    if (!factory) {
        out.error = QStringLiteral("%1 is not a control plug-in").arg(library);
        return out;
    }
    out.widget = factory->CreateControl(parent);
    if (!out.widget) {
        out.error = QStringLiteral("%1 made no control").arg(library);
        return out;
    }
    out.dispatch = Dispatch(out.widget);
    return out;
}

}  // namespace dispatch
