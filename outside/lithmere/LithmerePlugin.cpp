// The boring-log control as a plug-in of the program folder, made through the host's control factory.
#include "outside/lithmere/Lithmere.h"
#include "platform/dispatch/ControlFactory.h"

#include <QObject>

class LithmereFactory : public QObject, public IControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BorvaneControlFactory_iid)
    Q_INTERFACES(IControlFactory)

public:
    QString ControlName() const override { return QStringLiteral("Lithmere"); }
    QWidget* CreateControl(QWidget* parent) override { return new lithmere::LithmereControl(parent); }
};

#include "LithmerePlugin.moc"
