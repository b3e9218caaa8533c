// The control as the program reaches it: the plug-in loaded through platform/dispatch, members by
// dispatch number and name, events connected by signature.
#include "tests/mapcontrol/MapControlFixture.h"

#include "platform/dispatch/Dispatch.h"

#include <QDialog>
#include <QTimer>

namespace {

// The program finds members by number, so this table is the contract: a renumbered or renamed
// member breaks callers even though the control still builds. The sentinel {16, ""} checks that
// the first number past the table has no name, so a member added there must also be added here.
TEST_F(MapControlTest, ThePluginMakesTheControlWithItsDispatchTable)
{
    QWidget host;
    dispatch::LoadedControl loaded = dispatch::LoadControl(VANTOR_DIR, "Vantor2DXGeo", &host);
    ASSERT_NE(loaded.widget, nullptr) << loaded.error.toStdString();
    const std::vector<std::pair<int, QString>> table{
        {1, "WebGISURL"},   {2, "OnZoomIn"},       {3, "OnZoomOut"},      {4, "OnZoomFit"},     {5, "GetMousePos"},
        {6, "AddLayerCtrl"}, {7, "SetLayerVisible"}, {8, "ControlHole"},    {9, "Initialize"},    {10, "AddHole"},
        {11, "OnMove"},     {12, "SelectHole"},    {13, "ZoomToHoleExtent"}, {14, "RemoveHole"}, {15, "RemoveHoles"},
        {-552, "AboutBox"}, {16, ""},
    };
    for (const auto& [id, name] : table)
        EXPECT_EQ(loaded.dispatch.NameOf(id), name) << id;
    EXPECT_EQ(loaded.dispatch.GetProperty("WebGISURL").toString().toStdString(), server.BaseUrl());

    // The program's calls by number, with its argument types.
    dispatch::Dispatch& map = loaded.dispatch;
    // The order matters. Initialize (9) empties the holes first, so the marker added by call 10 is
    // the only one when RemoveHole (14) reports its count of 1.
    map.Invoke(9);
    map.Invoke(10, {200050.0, 500050.0, QString("P0142CB001")});
    map.Invoke(8, {1, QString("P0142CB001")});
    map.Invoke(11, {200000.0, 200100.0, 500000.0, 500100.0});
    map.Invoke(12, {QString("P0142CB001")});
    map.Invoke(6, {QString("layer"), 1, 1, 2, 3, 4});
    map.Invoke(7, {4, 0});
    map.Invoke(13);
    EXPECT_EQ(map.Invoke(14, {QString("P0142CB001")}).toInt(), 1);
    map.Invoke(10, {200060.0, 500060.0, QString("CB002")});
    map.Invoke(10, {200070.0, 500070.0, QString("CB003")});
    // The list travels as one argument inside a QVariant. Four ids are given but only two markers
    // exist by now, so the result 2 shows that ids without a marker add nothing to the count.
    EXPECT_EQ(map.Invoke(15, {QVariant(QStringList{"P0142CB002", "CB002", "P0142CB003", "CB003"})}).toInt(), 2);
    map.Invoke(2);
    map.Invoke(3);
    map.Invoke(4);
    // One signal is connected to another of the same widget, which checks that both signatures
    // resolve without needing a receiver.
    EXPECT_TRUE(dispatch::ConnectEvent(loaded.widget, "GetCurrentPos(double&,double&)", loaded.widget,
                                       "GetInsertPos(double&,double&)"));

    // GetMousePos writes through its references.
    double x = -1, y = -1;
    // In a metacall slot 0 is for the return value, null here as nothing is returned, and the
    // arguments follow as pointers. The references therefore bind to x and y themselves, and the
    // -1 they start with shows whether they were written.
    void* args[] = {nullptr, &x, &y};
    // indexOfMethod gives -1 for an unknown signature, so this must hold before the index is used
    // in the call below.
    ASSERT_GE(loaded.widget->metaObject()->indexOfMethod("GetMousePos(double&,double&)"), 0);
    loaded.widget->qt_metacall(QMetaObject::InvokeMetaMethod,
                               loaded.widget->metaObject()->indexOfMethod("GetMousePos(double&,double&)"), args);
    EXPECT_NE(x, -1);
    EXPECT_NE(y, -1);

    // A name the interface lacks fails and changes nothing.
    const QString before = map.GetProperty("WebGISURL").toString();
    EXPECT_THROW(map.Invoke(QStringLiteral("SaveProjectExtent"), {QString("/tmp/x.jpg")}), dispatch::DispatchError);
    EXPECT_EQ(map.GetProperty("WebGISURL").toString(), before);
}

TEST_F(MapControlTest, AboutBoxIsModal)
{
    CVantor2DXGeoCtrl& c = Make();
    QString title;
    // AboutBox blocks until its dialog closes, so the closing step has to be queued beforehand.
    // The zero timer fires inside the dialog's own event loop, reads the title and accepts the
    // box, which lets the call return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    c.AboutBox();
    EXPECT_EQ(title, "About Vantor2DXGeo");
}

}  // namespace
