/*
 * Feeds fixed strings to the two parsers of the map server and compares what they return, without
 * a socket or a running server. ParseRequestHead takes raw bytes, reports a HeadStatus and fills a
 * RequestHead; ParseMapRequest takes a request target, returns an HTTP status and fills a
 * MapRequest. The two are tested apart: the target read from a head in the first test is compared
 * as text and not passed on. The refusals run through tables of cases, with a fresh output object
 * for each row so that nothing carries over from the row before.
 */
#include "outside/webmapserver/HttpRequestHead.h"
#include "outside/webmapserver/MapRequest.h"

#include <gtest/gtest.h>

namespace {

using webmap::HeadStatus;

TEST(RequestHead, CompleteHeadsAndTheirFields)
{
    webmap::RequestHead head;
    // The lower-case name and the spaces around its value are deliberate: the lookups below use
    // another case and expect the value trimmed.
    const std::string bytes = "GET /server/Nimbrel.dll?NormalMap2&5 HTTP/1.1\r\nHost: 127.0.0.1:8088\r\n"
                              "user-agent:   Vantor2DXGeo  \r\nAccept: */*\r\n\r\nbody after the head";
    ASSERT_EQ(webmap::ParseRequestHead(bytes, head), HeadStatus::Complete);
    EXPECT_EQ(head.method, "GET");
    EXPECT_EQ(head.target, "/server/Nimbrel.dll?NormalMap2&5");
    EXPECT_EQ(head.version, "HTTP/1.1");
    EXPECT_EQ(head.Field("User-Agent"), "Vantor2DXGeo");
    EXPECT_EQ(head.Field("HOST"), "127.0.0.1:8088");
    EXPECT_EQ(head.Field("Cookie"), "");
    // The length takes in the blank line, so it is the index of the first byte after the head.
    EXPECT_EQ(head.length, bytes.find("body"));

    // Bare line feeds end lines too.
    ASSERT_EQ(webmap::ParseRequestHead("GET / HTTP/1.0\nA: b\n\n", head), HeadStatus::Complete);
    EXPECT_EQ(head.Field("a"), "b");
}

TEST(RequestHead, IncompleteMalformedAndTooLarge)
{
    struct Case {
        std::string bytes;
        HeadStatus status;
    };
    // The value alone fills the limit, so the head is over it with or without its closing blank
    // line: both rows expect TooLarge, and the unfinished one is not Incomplete.
    const std::string longField = "X-Long: " + std::string(webmap::MaxRequestHead, 'a');
    const std::vector<Case> cases{
        {"", HeadStatus::Incomplete},
        {"GET / HTTP/1.1", HeadStatus::Incomplete},
        {"GET / HTTP/1.1\r\nHost: a\r\n", HeadStatus::Incomplete},
        {"get / HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"GET  / HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"GET / HTTP/1.1 extra\r\n\r\n", HeadStatus::Malformed},
        {"GET / FTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"GET /a\x01 HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"GET / HTTP/1.1\r\nno colon\r\n\r\n", HeadStatus::Malformed},
        {"GET / HTTP/1.1\r\n: empty name\r\n\r\n", HeadStatus::Malformed},
        {"GET / HTTP/1.1\r\n" + longField, HeadStatus::TooLarge},
        {"GET / HTTP/1.1\r\n" + longField + "\r\n\r\n", HeadStatus::TooLarge},
        {"GET /" + std::string(webmap::MaxRequestHead, 'p') + " HTTP/1.1\r\n\r\n", HeadStatus::TooLarge},
    };
    for (const Case& c : cases) {
        webmap::RequestHead head;
        // Some inputs are longer than the limit, so a failure prints just their first 60
        // characters.
        EXPECT_EQ(webmap::ParseRequestHead(c.bytes, head), c.status) << c.bytes.substr(0, 60);
    }
    // A head of exactly the limit is taken.
    const std::string request = "GET / HTTP/1.1\r\nX: ";
    // The 4 is the closing "\r\n\r\n": 19 bytes of request, the limit minus 23 of filler and 4 of
    // ending add up to the limit.
    const std::string exact = request + std::string(webmap::MaxRequestHead - request.size() - 4, 'b') + "\r\n\r\n";
    webmap::RequestHead head;
    ASSERT_EQ(exact.size(), webmap::MaxRequestHead);
    EXPECT_EQ(webmap::ParseRequestHead(exact, head), HeadStatus::Complete);
}

TEST(MapRequest, TargetsAndTheirStatus)
{
    struct Case {
        const char* target;
        int status;
        // The defaults let the refused rows give only a target and a status.
        int width = 0, height = 0;
        double x = 0, y = 0, zoom = 0;
    };
    const std::string tail = "&1&0&" + std::string(51, '1');
    // A side of 1 or 4096 passes, while 0, 4097 and -1 give 400, as do a zoom of 0, nan or 1e999.
    // Another path or map name gives 404 even when its numbers are good. Letter case, a missing
    // leading slash and fields after the zoom do not matter.
    const std::vector<Case> cases{
        {"/server/Nimbrel.dll?NormalMap2&580&497&268268.670000&263475.000000&1229.686117&1&0&1", 200, 580, 497,
         268268.67, 263475, 1229.686117},
        {"/SERVER/nimbrel.DLL?normalmap2&1&4096&-5.5&1e3&0.25", 200, 1, 4096, -5.5, 1000, 0.25},
        {"/Server/Borvane/server/Nimbrel.dll?NormalMap2&10&20&0&0&1&1&0&", 200, 10, 20, 0, 0, 1},
        {"server/Nimbrel.dll?NormalMap2&10&20&0&0&1", 200, 10, 20, 0, 0, 1},
        {"/server/Nimbrel.dll?NormalMap2&0&497&0&0&1", 400},
        {"/server/Nimbrel.dll?NormalMap2&4097&497&0&0&1", 400},
        {"/server/Nimbrel.dll?NormalMap2&580&-1&0&0&1", 400},
        {"/server/Nimbrel.dll?NormalMap2&580&497&12a&0&1", 400},
        {"/server/Nimbrel.dll?NormalMap2&580&497&0&0&0", 400},
        {"/server/Nimbrel.dll?NormalMap2&580&497&0&0&nan", 400},
        {"/server/Nimbrel.dll?NormalMap2&580&497&0&0&1e999", 400},
        {"/server/Nimbrel.dll?NormalMap2&580&497&0,5&0&1", 400},
        {"/server/Nimbrel.dll?NormalMap2&580&497", 400},
        {"/server/Nimbrel.dll?NormalMap2& 580&497&0&0&1", 400},
        {"/server/Nimbrel.dll?OtherMap&580&497&0&0&1", 404},
        {"/server/Nimbrel.dll", 404},
        {"/myserver/Nimbrel.dll?NormalMap2&580&497&0&0&1", 404},
        {"/server/Nimbrel.dll/x?NormalMap2&580&497&0&0&1", 404},
        {"/", 404},
        {"/favicon.ico", 404},
    };
    for (const Case& c : cases) {
        webmap::MapRequest request;
        ASSERT_EQ(webmap::ParseMapRequest(c.target, request), c.status) << c.target;
        // A refused target has no expected numbers, so its request is not looked at.
        if (c.status != 200)
            continue;
        EXPECT_EQ(request.width, c.width) << c.target;
        EXPECT_EQ(request.height, c.height) << c.target;
        EXPECT_DOUBLE_EQ(request.x, c.x) << c.target;
        EXPECT_DOUBLE_EQ(request.y, c.y) << c.target;
        EXPECT_DOUBLE_EQ(request.zoom, c.zoom) << c.target;
    }
}

}  // namespace
