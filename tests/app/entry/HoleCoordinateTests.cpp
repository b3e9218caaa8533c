// The borehole page's coordinates: the systems and forms shown, their conversion and the range check.

#include "tests/app/entry/HolePageFixture.h"

#include <cmath>

namespace {

// The reference position of the tests: Bessel TM127 (central origin) metres, as a map pick stores it.
const char* const kRefX = "198,000.5";
const char* const kRefY = "451,000.25";

// The same point in each system, computed with PROJ's cs2cs, independently of the page and MeridexEx:
//   Bessel origins: cs2cs +proj=tmerc +lat_0=38 +lon_0=127.00289027777778 +k=1 +x_0=200000 +y_0=500000
//     +ellps=bessel +to (the same with lon_0 125/129/131 plus the same 10.405")
//   datums: cs2cs EPSG:5174 EPSG:4737 | EPSG:5181 | EPSG:5179 | EPSG:32652 (EPSG's own Korean 1985 to
//     Korea 2000 shift, a few metres off the seven-parameter shift of the library: hence the tolerance)
struct SystemCase {
    const char* system;
    int option;   // optCoord selected for the show
    double x, y;  // easting and northing, or longitude and latitude in decimal degrees
    double tolerance;
};
const SystemCase kSystems[] = {
    {"중부원점", 1, 198000.5, 451000.25, 0.001},
    {"동부원점", 1, 21299.1584, 452923.1800, 0.01},
    {"서부원점", 1, 374701.2099, 452838.0408, 0.01},
    {"동해원점", 1, -155458.5408, 458613.3815, 0.01},
    {"WGS84", 0, 126.978157348, 37.561277849, 5e-5},
    {"WGS84", 2, 321425.7130, 4159060.8832, 5.0},
    {"GRS80", 0, 126.978157348, 37.561277849, 5e-5},
    {"GRS80", 1, 198070.1333, 451305.4300, 5.0},
    {"GRS80", 3, 953911.8441, 1951452.6321, 5.0},
};

double Joined(const forms::TextBox& d, const forms::TextBox& m, const forms::TextBox& s)
{
    return vb::CDbl(d.Text()) + vb::CDbl(m.Text()) / 60 + vb::CDbl(s.Text()) / 3600;
}

const QString kOutside = QStringLiteral("입력 좌표가 대한민국 좌표영역을 벚어납니다.\r\n다시 입력하세요!");

}  // namespace

class HoleCoordinates : public HolePage {
protected:
    // A stored borehole's page with the reference position held, shown in the chosen system and form.
    frmHole& Shown(const char* system, int option)
    {
        frmHole& page = ActivePage<frmHole>();
        Load("P0142CB001");
        Main().MidCurPosX = kRefX;
        Main().MidCurPosY = kRefY;
        page.cbCoordinate.SetText(system);
        page.CoordinateChange();
        if (!page.optCoord(option).Value())
            page.optCoord(option).SetValue(true);
        return page;
    }

    static bool Degrees(const frmHole& page) { return page.optCoord(0).Value() && page.frmNTM.Visible(); }

    static void ExpectShown(frmHole& page, const SystemCase& c)
    {
        if (c.option == 0) {
            EXPECT_NEAR(Joined(page.txtlongitue, page.txtlongitue1, page.txtlongitue2), c.x, c.tolerance);
            EXPECT_NEAR(Joined(page.txtlatitude, page.txtlatitude1, page.txtlatitude2), c.y, c.tolerance);
            EXPECT_EQ(page.txtX.Text(), "");  // nothing of another system stays behind
        } else {
            EXPECT_NEAR(vb::CDbl(page.txtX.Text()), c.x, c.tolerance);
            EXPECT_NEAR(vb::CDbl(page.txtY.Text()), c.y, c.tolerance);
            EXPECT_FALSE(page.txtX.Text().contains(','));
            EXPECT_EQ(page.txtlongitue.Text(), "");
        }
    }
};

TEST_F(HoleCoordinates, TheReferencePositionIsShownInEverySystemAndForm)
{
    for (const SystemCase& c : kSystems) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.option));
        frmHole& page = Shown(c.system, c.option);
        EXPECT_EQ(page.frmNTM.Visible(), c.option == 0);
        EXPECT_EQ(page.frmTM.Visible(), c.option != 0);
        ExpectShown(page, c);
        EXPECT_EQ(Main().MidCurPosX, kRefX);  // a show never writes the reference position
        EXPECT_TRUE((*ui)->Transcript().empty());
    }
}

TEST_F(HoleCoordinates, TypedCoordinatesOfEverySystemAreTakenIntoTheReferencePosition)
{
    for (const SystemCase& c : kSystems) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.option));
        frmHole& page = Shown(c.system, c.option);
        // A new borehole's position typed in this system: nothing held yet.
        Main().MidCurPosX.clear();
        Main().MidCurPosY.clear();
        if (c.option == 0) {
            auto split = [](double value, forms::TextBox& d, forms::TextBox& m, forms::TextBox& s) {
                const double degrees = std::floor(value);
                const double minutes = std::floor((value - degrees) * 60);
                d.SetText(vb::CStr(degrees));
                m.SetText(vb::CStr(minutes));
                s.SetText(vb::Format(((value - degrees) * 60 - minutes) * 60, "0.000000"));
            };
            split(c.x, page.txtlongitue, page.txtlongitue1, page.txtlongitue2);
            split(c.y, page.txtlatitude, page.txtlatitude1, page.txtlatitude2);
        } else {
            page.txtX.SetText(vb::Format(c.x, "0.0000"));
            page.txtY.SetText(vb::Format(c.y, "0.0000"));
        }
        page.cbCoordinate.DropDown.Raise();
        const double tolerance = c.option == 0 || c.tolerance > 1 ? 5.0 : 0.01;
        EXPECT_NEAR(vb::CDbl(Main().MidCurPosX), 198000.5, tolerance);
        EXPECT_NEAR(vb::CDbl(Main().MidCurPosY), 451000.25, tolerance);
        EXPECT_TRUE((*ui)->Transcript().empty());
    }
}

TEST_F(HoleCoordinates, PackedDegreesAreSplitIntoDegreesMinutesAndSeconds)
{
    frmHole& page = Shown("GRS80", 0);
    // 126.978157348 degrees: 126 degrees 58 minutes 41.37 seconds.
    EXPECT_EQ(page.txtlongitue.Text(), "126");
    EXPECT_EQ(page.txtlongitue1.Text(), "58");
    EXPECT_EQ(page.txtlongitue2.Text().left(5), "41.36");
    EXPECT_EQ(page.txtlatitude.Text(), "37");
    EXPECT_EQ(page.txtlatitude1.Text(), "33");
    EXPECT_EQ(page.txtlatitude2.Text().left(3), "40.");
    // Minutes and seconds keep two digits before the seconds' point.
    for (const forms::TextBox* seconds : {&page.txtlongitue2, &page.txtlatitude2})
        EXPECT_EQ(seconds->Text().indexOf('.'), 2);
}

TEST_F(HoleCoordinates, BesselOriginsOfferOnlyTheGridAndDatumsResetToDegrees)
{
    frmHole& page = Shown("WGS84", 2);
    EXPECT_TRUE(page.optCoord(2).Value());  // the click kept the chosen option
    EXPECT_TRUE(page.frmTM.Visible());
    for (const char* system : {"동해원점", "동부원점", "중부원점", "서부원점"}) {
        SCOPED_TRACE(system);
        page.cbCoordinate.SetText(system);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(page.optCoord(i).Enabled(), i == 1);
            EXPECT_EQ(page.optCoord(i).Value(), i == 1);
        }
        EXPECT_TRUE(page.frmTM.Visible());
        EXPECT_FALSE(page.frmNTM.Visible());
    }
    struct Datum {
        const char* system;
        bool enabled[4];
    };
    for (const Datum d : {Datum{"WGS84", {true, false, true, false}}, Datum{"GRS80", {true, true, false, true}}}) {
        SCOPED_TRACE(d.system);
        page.cbCoordinate.SetText(d.system);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(page.optCoord(i).Enabled(), d.enabled[i]);
            EXPECT_EQ(page.optCoord(i).Value(), i == 0);
        }
        EXPECT_TRUE(Degrees(page));
        // Another form and back: the frame follows the option.
        page.optCoord(d.enabled[1] ? 1 : 2).SetValue(true);
        EXPECT_TRUE(page.frmTM.Visible());
        EXPECT_FALSE(page.txtX.Text().isEmpty());
        // A map pick shows the new position and goes back to degrees.
        page.CoordinateChange();
        EXPECT_TRUE(Degrees(page));
        EXPECT_FALSE(page.txtlongitue.Text().isEmpty());
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HoleCoordinates, ATypedPositionIsTakenWhenTheSystemIsSwitchedEvenWhileOneIsHeld)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142CB002");  // a new borehole: no position, "중부원점"
    ASSERT_EQ(page.cbCoordinate.Text(), "중부원점");
    page.txtX.SetText(kRefX);
    page.txtY.SetText(kRefY);
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ(Main().MidCurPosX, kRefX);  // the central origin keeps the typed text
    page.cbCoordinate.SetText("GRS80");
    EXPECT_NEAR(Joined(page.txtlatitude, page.txtlatitude1, page.txtlatitude2), 37.561277849, 5e-5);

    // Back to the central origin: the held position shows; opening the list without typing keeps it.
    page.cbCoordinate.DropDown.Raise();
    page.cbCoordinate.SetText("중부원점");
    EXPECT_EQ(page.txtX.Text(), "198000.5");
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ(Main().MidCurPosX, kRefX);

    // Another position typed while one is held: the switch takes it, not the old one.
    page.txtX.SetText("250000");
    page.txtY.SetText("450000");
    page.cbCoordinate.DropDown.Raise();
    page.cbCoordinate.SetText("동부원점");
    EXPECT_EQ(Main().MidCurPosX, "250000");
    EXPECT_EQ(Main().MidCurPosY, "450000");
    page.cbCoordinate.DropDown.Raise();
    page.cbCoordinate.SetText("중부원점");
    EXPECT_EQ(page.txtX.Text(), "250000.");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HoleCoordinates, OpeningTheListTakesNothingFromIncompleteBoxes)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142CB002");
    struct Case {
        const char* x;
        const char* y;
    };
    for (const Case c : {Case{"", "451000"}, Case{"198000", ""}}) {
        page.txtX.SetText(c.x);
        page.txtY.SetText(c.y);
        page.cbCoordinate.DropDown.Raise();
        EXPECT_EQ(Main().MidCurPosX, "");
        EXPECT_EQ(Main().MidCurPosY, "");
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HoleCoordinates, AZeroReferencePositionIsToldAndChangesNothing)
{
    frmHole& page = Shown("동부원점", 1);
    const QString shown = page.txtX.Text();
    Main().MidCurPosX = "0";
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.CoordinateChange();
    ASSERT_EQ((*ui)->Messages(), std::vector<QString>{"*** ConvertCoordinate ***    MIdCurPos X/Y == 0"});
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbOKOnly);
    EXPECT_EQ(page.txtX.Text(), shown);
}

// Under "WGS84" and "GRS80" the page keeps the position only as Bessel TM127 metres: a load shows them in
// degrees and a save takes typed degrees into them, each conversion from height 0. The ellipsoidal height
// the datum shift gives on the Bessel side (some -70 to -95 m in Korea) is dropped in between, so degrees
// taken into the grid come back a few millimetres off (about 1.1e-4 to 1.7e-4 seconds south and 0.7e-4 to
// 1.3e-4 seconds east); the row keeps the degrees as they were shown. A position shown and not typed over
// is saved as it is held, however often: it would otherwise move by those millimetres at every save.
TEST_F(HoleCoordinates, ASavedDatumPositionIsShownAgainFromItsGridPosition)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");
    page.Show();
    page.cbCoordinate.DropDown.Raise();  // a position is held and nothing was typed: nothing is taken
    page.cbCoordinate.SetText("GRS80");
    ASSERT_TRUE(Degrees(page));
    forms::TextBox* const boxes[] = {&page.txtlongitue, &page.txtlongitue1, &page.txtlongitue2,
                                     &page.txtlatitude, &page.txtlatitude1, &page.txtlatitude2};
    auto shown = [&boxes] {
        QStringList texts;
        for (const forms::TextBox* box : boxes)
            texts << box->Text();
        return texts;
    };
    auto row = [] {
        return Header("HOLE_COORDINATE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_LOCATION_LONGITUDE, "
                      "HOLE_LOCATION_LATITUDE",
                      "P0142CB001")
            .value(0)
            .split('|');
    };
    auto packed = [](const QStringList& t, int i) {
        return (t[i] + "." + t[i + 1] + QString(t[i + 2]).remove('.')).toDouble();
    };

    // Saved and loaded again five times, nothing typed: the grid position stays to the last digit.
    const QStringList first = shown();
    for (int save = 1; save <= 5; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(page.SaveHoleData());
        const QStringList stored = row();
        ASSERT_EQ(stored.size(), 5);
        EXPECT_EQ(stored[0], "6");
        EXPECT_EQ(stored[1], "198000.5");
        EXPECT_EQ(stored[2], "451000.25");
        EXPECT_DOUBLE_EQ(stored[3].toDouble(), packed(first, 0));
        EXPECT_DOUBLE_EQ(stored[4].toDouble(), packed(first, 3));
        Load("P0142CB002");
        Load("P0142CB001");
        ASSERT_TRUE(Degrees(page));
        EXPECT_EQ(shown(), first);
    }

    // Typed degrees are taken: the row holds the grid position they convert to.
    ASSERT_NE(page.txtlatitude2.Text(), "30.5");
    page.txtlatitude2.SetText("30.5");
    const QStringList saved = shown();
    const double longitude = Joined(page.txtlongitue, page.txtlongitue1, page.txtlongitue2);
    const double latitude = Joined(page.txtlatitude, page.txtlatitude1, page.txtlatitude2);
    page.cmdNext.SetValue(true);
    ASSERT_TRUE((*ui)->Transcript().empty());
    ASSERT_FALSE(page.Visible());
    MeridexExCalls meridex;
    double northing = 0, easting = 0;
    meridex.Datum(MeridexExNames::GRS80Geodetic_to_BesselTM127, 1, latitude, longitude, northing, easting);
    const QStringList stored = row();
    ASSERT_EQ(stored.size(), 5);
    EXPECT_NEAR(stored[1].toDouble(), easting, 1e-6);
    EXPECT_NEAR(stored[2].toDouble(), northing, 1e-6);
    EXPECT_DOUBLE_EQ(stored[3].toDouble(), packed(saved, 0));
    EXPECT_DOUBLE_EQ(stored[4].toDouble(), packed(saved, 3));
    EXPECT_GT(std::fabs(stored[2].toDouble() - 451000.25), 1.0);

    // Loaded again: the stored grid position shown in degrees, the seconds a round trip off those saved.
    Load("P0142CB002");
    Load("P0142CB001");
    ASSERT_EQ(page.cbCoordinate.Text(), "GRS80");
    ASSERT_TRUE(Degrees(page));
    double shownLatitude = 0, shownLongitude = 0;
    meridex.Datum(MeridexExNames::BesselTM127_to_GRS80Geodetic, 2, stored[2].toDouble(), stored[1].toDouble(),
                  shownLatitude, shownLongitude);
    // (the boxes show the degrees to some 14 digits: micrometres)
    EXPECT_NEAR(Joined(page.txtlongitue, page.txtlongitue1, page.txtlongitue2), shownLongitude, 1e-10);
    EXPECT_NEAR(Joined(page.txtlatitude, page.txtlatitude1, page.txtlatitude2), shownLatitude, 1e-10);
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(boxes[i]->Text(), saved[i]);
    const double east = page.txtlongitue2.Text().toDouble() - saved[2].toDouble();
    const double north = page.txtlatitude2.Text().toDouble() - saved[5].toDouble();
    EXPECT_LT(std::fabs(east), 2e-4);
    EXPECT_LT(std::fabs(north), 2e-4);
}

TEST_F(HoleCoordinates, AFailedConversionIsToldAndLeavesNoNumbersOfAnotherSystem)
{
    struct Case {
        const char* name;
        const char* library;  // nullptr: the real one
        const char* refX;
        const char* message;  // start of the second line
    };
    const Case cases[] = {
        {"missing library", "NoSuchMeridexEx", kRefX, "File not found: NoSuchMeridexEx"},
        {"reference no number", nullptr, "abc", "Type mismatch"},
        {"point out of reach", nullptr, "1e200", "MeridexEx could not convert the point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmHole& page = Shown("중부원점", 1);
        page.UseMeridexEx(c.library ? QString(c.library) : QString());
        Main().MidCurPosX = c.refX;
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cbCoordinate.SetText("동부원점");
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith(QString("좌표를 변환할 수 없습니다.\r\n") + c.message))
            << (*ui)->Transcript()[0].text.toStdString();
        EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
        EXPECT_EQ(page.txtX.Text(), "");  // not the central origin's 198000.5
        EXPECT_EQ(page.txtY.Text(), "");
        EXPECT_EQ(Main().MidCurPosX, c.refX);
        EXPECT_TRUE(LogText().contains(" [Err]Hole-> ConvertCoordinate "));
        page.UseMeridexEx(QString());
    }
}

TEST_F(HoleCoordinates, TheCaptureFlagIsClearedWhenTheCaptureFails)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142CB002");
    page.cbCoordinate.SetText("동부원점");
    page.UseMeridexEx("NoSuchMeridexEx");
    page.txtX.SetText("21299");
    page.txtY.SetText("452923");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ(Main().MidCurPosX, "");
    page.UseMeridexEx(QString());
    // Were the flag still set, the pick would capture again and keep the options as they were.
    page.cbCoordinate.SetText("GRS80");
    EXPECT_TRUE(Degrees(page));
    EXPECT_EQ(page.txtlongitue.Text(), "");
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
}

struct RangeCase {
    const char* system;
    int option;
    const char* box;        // the box left
    QStringList texts;      // grid X, Y, or the three degree boxes of the axis
    bool refused;
};

TEST_F(HoleCoordinates, LeavingABoxChecksTheRangeOfKorea)
{
    const RangeCase cases[] = {
        // Central origin: inclusive bounds on the unrounded value.
        {"중부원점", 1, "txtX", {"549999.5"}, false},
        {"중부원점", 1, "txtX", {"550000"}, false},
        {"중부원점", 1, "txtX", {"550000.01"}, true},
        {"중부원점", 1, "txtX", {"-20000"}, false},
        {"중부원점", 1, "txtX", {"-20000.5"}, true},
        {"중부원점", 1, "txtY", {"-44000"}, false},
        {"중부원점", 1, "txtY", {"-44000.1"}, true},
        {"중부원점", 1, "txtY", {"560000"}, false},
        {"중부원점", 1, "txtY", {"560000.1"}, true},
        // Other origins are converted first: 400000 on the eastern origin is far east of the extent.
        {"동부원점", 1, "txtX", {"21299"}, false},
        {"동부원점", 1, "txtX", {"400000"}, true},
        {"서부원점", 1, "txtX", {"374701"}, false},
        {"동해원점", 1, "txtY", {"458613"}, false},
        // Degrees: southern Jeju (33.2), Gangneung (37.75), Chuncheon (37.88), Ulleung (130.9) are inside.
        {"GRS80", 0, "txtlatitude", {"33", "12", "0"}, false},
        {"GRS80", 0, "txtlatitude", {"37", "45", "0"}, false},
        {"WGS84", 0, "txtlatitude2", {"37", "52", "48"}, false},
        {"WGS84", 0, "txtlongitue1", {"130", "54", "0"}, false},
        {"GRS80", 0, "txtlongitue", {"124", "30", "0"}, false},
        {"GRS80", 0, "txtlongitue", {"123", "59", "59"}, true},
        {"GRS80", 0, "txtlongitue", {"131", "0", "1"}, true},
        {"WGS84", 0, "txtlatitude", {"32", "59", "59"}, true},
        {"WGS84", 0, "txtlatitude", {"38", "0", "1"}, true},
        // Datum grids: converted into the central origin.
        {"GRS80", 1, "txtX", {"198070"}, false},
        {"GRS80", 1, "txtY", {"451305"}, false},
        {"GRS80", 1, "txtX", {"600000"}, true},
        {"GRS80", 3, "txtY", {"1951452"}, false},
        {"GRS80", 3, "txtY", {"2600000"}, true},
        {"WGS84", 2, "txtX", {"321425"}, false},
        {"WGS84", 2, "txtY", {"4159060"}, false},
        {"WGS84", 2, "txtY", {"3600000"}, true},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.box + " " + c.texts.join(' ').toStdString());
        frmHole& page = Shown(c.system, c.option);
        const QString box = c.box;
        const bool degrees = box.startsWith("txtl");
        const bool isX = box == "txtX" || box.startsWith("txtlongitue");
        std::vector<forms::TextBox*> boxes;
        if (!degrees)
            boxes = {isX ? &page.txtX : &page.txtY};
        else if (isX)
            boxes = {&page.txtlongitue, &page.txtlongitue1, &page.txtlongitue2};
        else
            boxes = {&page.txtlatitude, &page.txtlatitude1, &page.txtlatitude2};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->SetText(c.texts[static_cast<qsizetype>(i)]);
        forms::TextBox* other = degrees ? (isX ? &page.txtlatitude : &page.txtlongitue) : (isX ? &page.txtY : &page.txtX);
        const QString otherText = other->Text();
        (*ui)->Clear();
        if (c.refused)
            (*ui)->AnswerMsgBox(forms::vbOK);
        dynamic_cast<forms::TextBox*>(page.FindControl(box))->LostFocus.Raise();
        if (!c.refused) {
            EXPECT_TRUE((*ui)->Transcript().empty());
            EXPECT_EQ(boxes[0]->Text(), c.texts[0]);
            continue;
        }
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ((*ui)->Transcript()[0].text, kOutside);
        EXPECT_EQ((*ui)->Transcript()[0].title, "알림");
        EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbOKOnly + forms::vbInformation);
        for (const forms::TextBox* emptied : boxes)
            EXPECT_EQ(emptied->Text(), "");  // the box that held the refused value
        EXPECT_EQ(other->Text(), otherText);
    }
}

TEST_F(HoleCoordinates, GridBoxesRefuseLettersWhileTypedAndChecksAreQuietForIncompleteDegrees)
{
    frmHole& page = Shown("중부원점", 1);
    (*ui)->Clear();
    page.txtY.SetText("-");  // a northing may begin with a minus sign
    EXPECT_EQ(page.txtY.Text(), "-");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtX.SetText("-");
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"숫자를 입력하세요"});
    EXPECT_EQ(page.txtX.Text(), "");
    // Leaving an emptied grid box: the box check tells, the range check says nothing more.
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.txtX.LostFocus.Raise();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"TM(X)좌표를 숫자로 입력하세요"});
    page.txtX.SetText("198000");  // the box keeps the focus and is left when its frame goes

    // Degrees with the degrees box empty: nothing to check.
    page.cbCoordinate.SetText("GRS80");
    page.txtlongitue.SetText("");
    page.txtlongitue1.SetText("30");
    (*ui)->Clear();
    page.txtlongitue1.LostFocus.Raise();
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(page.txtlongitue1.Text(), "30");
}

TEST_F(HoleCoordinates, OpeningTheListChecksTheTypedBoxesBeforeTakingThem)
{
    frmHole& page = ActivePage<frmHole>();
    Load("P0142CB002");
    // A zero X: the box check tells, empties the box and nothing is taken.
    page.txtX.SetText("0");
    page.txtY.SetText("451000");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"TM(X)좌표를 숫자로 입력하세요"});
    EXPECT_EQ(page.txtX.Text(), "");
    EXPECT_EQ(Main().MidCurPosX, "");
    // A reference position of "0" counts as none held: the capture tells of it and takes nothing.
    (*ui)->Clear();
    Main().MidCurPosX = "0";
    Main().MidCurPosY = "0";
    page.txtX.SetText("198000");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cbCoordinate.DropDown.Raise();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"*** ConvertCoordinate ***    MIdCurPos X/Y == 0"});
    EXPECT_EQ(Main().MidCurPosX, "0");
}

TEST_F(HoleCoordinates, ASaveWhosePositionCannotBeConvertedKeepsTheOldRow)
{
    Exec(kStoredCB001);
    frmHole& page = Load("P0142CB001");  // a position is held
    page.cbCoordinate.SetText("GRS80");
    page.UseMeridexEx("NoSuchMeridexEx");
    page.txtlongitue.SetText("128");  // another position typed
    page.txtMachine.SetText("New");
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveHoleData());
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ((*ui)->Transcript()[1].text, "좌표를 입력하세요.");
    EXPECT_EQ(Header("HOLE_BORING_MACHINE, HOLE_LOCATION_TM_X", "P0142CB001"), QStringList{"YBM|198000.5"});
    page.UseMeridexEx(QString());
}
