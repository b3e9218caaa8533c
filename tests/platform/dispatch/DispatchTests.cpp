/*
 * Exercises calls by name and by number, property access and by-reference events on a QObject,
 * using a fake control and a host that receives its event. The fake logs calls to two of its
 * methods in a string list, so a test can compare their order and converted arguments, or confirm
 * that refused calls left no trace. Refused calls are expected to throw DispatchError, whereas a
 * failed event connection returns false and a failed control load returns an error text.
 */
#include "platform/dispatch/Dispatch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A control with dispatch numbers, an event with by-reference arguments and a property.
class FakeMap : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DispId.9", "Initialize")
    Q_CLASSINFO("DispId.10", "AddHole")
    Q_CLASSINFO("DispId.20", "Vanished")
    Q_PROPERTY(QString WebGISURL MEMBER url)

public:
    QString url;
    QStringList calls;

    Q_INVOKABLE void Initialize() { calls << "Initialize"; }
    Q_INVOKABLE void AddHole(double x, double y, const QString& id) { calls << QString("AddHole %1 %2 %3").arg(x).arg(y).arg(id); }
    Q_INVOKABLE double Twice(double v) { return 2 * v; }

signals:
    void GetCurrentPos(double& x, double& y);
};

class Host : public QObject {
    Q_OBJECT
public:
    double seenX = 0, seenY = 0;
public slots:
    void Map_GetCurrentPos(double& x, double& y)
    {
        seenX = x;
        seenY = y;
        x = -1;  // written back through the reference
    }
};

namespace {

TEST(Dispatch, CallsByNumberAndByNameConvertingArguments)
{
    FakeMap map;
    dispatch::Dispatch d(&map);
    d.Invoke(9);
    // The text "500.5" and the integer 700 must both arrive as doubles, since AddHole takes
    // (double, double, QString); the log then reads "AddHole 500.5 700 CB001".
    d.Invoke(10, {QString("500.5"), 700, QString("CB001")});
    // The lower-case name must still find AddHole, so matching by name ignores case.
    d.Invoke("addhole", {1.0, 2.0, QString("x")});
    EXPECT_EQ(map.calls, QStringList({"Initialize", "AddHole 500.5 700 CB001", "AddHole 1 2 x"}));
    EXPECT_DOUBLE_EQ(d.Invoke("Twice", {21}).toDouble(), 42.0);
    EXPECT_EQ(d.NameOf(10), "AddHole");
}

TEST(Dispatch, UnknownMembersAndBadArgumentsAreCallErrors)
{
    FakeMap map;
    dispatch::Dispatch d(&map);
    EXPECT_THROW(d.Invoke("SaveProjectExtent", {QString("D:\\\\P0142.jpg")}), dispatch::DispatchError);
    EXPECT_THROW(d.Invoke(99), dispatch::DispatchError);
    EXPECT_THROW(d.Invoke(20), dispatch::DispatchError);               // a number naming no member
    EXPECT_THROW(d.Invoke("AddHole", {1.0}), dispatch::DispatchError);  // wrong argument count
    EXPECT_THROW(d.Invoke("Twice", {QVariant::fromValue(QStringList{"a"})}), dispatch::DispatchError);
    // The log stays empty only if each refusal above came before AddHole or Initialize could run.
    EXPECT_TRUE(map.calls.isEmpty());

    dispatch::Dispatch unset;
    EXPECT_THROW(unset.Invoke(9), dispatch::DispatchError);
    {
        auto* gone = new FakeMap;
        dispatch::Dispatch d2(gone);
        delete gone;
        // The target was deleted behind the wrapper's back, so the wrapper has to notice that
        // itself instead of keeping a dangling pointer.
        EXPECT_FALSE(d2.IsSet());
        EXPECT_THROW(d2.Invoke(9), dispatch::DispatchError);
    }
}

TEST(Dispatch, PropertiesByName)
{
    FakeMap map;
    dispatch::Dispatch d(&map);
    d.SetProperty("webgisurl", QString("http://127.0.0.1:8088/"));
    EXPECT_EQ(map.url, "http://127.0.0.1:8088/");
    EXPECT_EQ(d.GetProperty("WebGISURL").toString(), "http://127.0.0.1:8088/");
    EXPECT_THROW(d.GetProperty("Nothing"), dispatch::DispatchError);
}

TEST(Dispatch, EventsPassArgumentsByReference)
{
    FakeMap map;
    Host host;
    // An assertion rather than an expectation, because the emit below proves nothing without this
    // connection.
    ASSERT_TRUE(dispatch::ConnectEvent(&map, "GetCurrentPos(double&,double&)", &host, "Map_GetCurrentPos(double&,double&)"));
    EXPECT_FALSE(dispatch::ConnectEvent(&map, "NoSuchEvent()", &host, "Map_GetCurrentPos(double&,double&)"));
    double x = 1234.5, y = 0.25;
    emit map.GetCurrentPos(x, y);
    EXPECT_DOUBLE_EQ(host.seenX, 1234.5);
    EXPECT_DOUBLE_EQ(host.seenY, 0.25);
    // The slot's -1 has come back into the caller's own variable, which a copied argument could
    // not do.
    EXPECT_DOUBLE_EQ(x, -1);
}

TEST(Dispatch, AMissingPlugInGivesNoControlAndAReason)
{
    QTemporaryDir dir;
    // The temporary directory is empty, so there is no plug-in to find, and the failure must be
    // reported in the result rather than thrown.
    const auto loaded = dispatch::LoadControl(dir.path(), "Vantor2DXGeo", nullptr);
    EXPECT_EQ(loaded.widget, nullptr);
    EXPECT_FALSE(loaded.dispatch.IsSet());
    EXPECT_FALSE(loaded.error.isEmpty());
}

}  // namespace

#include "DispatchTests.moc"
