// The map control as a plug-in of the program folder, made through the host's control factory (in
// place of the registration, class factory and type library of an ActiveX control).
#include "mapcontrol/CVantor2DXGeoCtrl.h"
#include "platform/dispatch/ControlFactory.h"

#include <QObject>

class Vantor2DXGeoFactory : public QObject, public IControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BorvaneControlFactory_iid)
    Q_INTERFACES(IControlFactory)

public:
    QString ControlName() const override { return QStringLiteral("Vantor2DXGeo"); }
    QWidget* CreateControl(QWidget* parent) override { return new CVantor2DXGeoCtrl(parent); }
};

#include "Vantor2DXGeoPlugin.moc"
