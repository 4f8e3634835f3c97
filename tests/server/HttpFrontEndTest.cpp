/*
 * Drives the HTTP front end over real loopback sockets with httplib. It checks how oversized,
 * posted and binary requests are treated, which headers pages carry, where the root redirects, and
 * which client address counts for rate limiting. Each test uses a SQLite-backed rig and binds the
 * front end to a free port, either through LoopbackServer or by hand. The front end runs on its
 * own thread and is stopped before that thread is joined.
 */
#include "ScoreServerSupport.h"
#include <gtest/gtest.h>
#include <httplib.h>

using namespace scores;
using namespace scores::test;

TEST(HttpFrontEndTest, HostileRequestsGet4xx) {
    TestDatabase db("sqlite");
    ServiceRig rig(db.Url());
    LoopbackServer server(*rig.service);
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(5);

    // A 9000-byte search term puts the target past what the front end accepts, so it answers 414
    // without handing the request to the service.
    auto huge = client.Get("/cgi/version.pl?prg=Kelvora&show&q=" + std::string(9000, 'a'));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 414);
    // A POST with a 10000-byte body must get some 4xx code; which one is left open here.
    auto post =
        client.Post("/cgi/version.pl?version&prg=Kelvora", std::string(10000, 'x'), "text/plain");
    ASSERT_TRUE(post);
    EXPECT_GE(post->status, 400);
    EXPECT_LT(post->status, 500);
    // Escaped zero and high bytes in the search term still give a normal page rather than a
    // refusal.
    auto binary = client.Get(std::string("/cgi/version.pl?prg=Kelvora&show&q=%00%FF%C3"));
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->status, 200);

    auto page = client.Get("/cgi/version.pl?prg=Kelvora&show&type=0");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    auto root = client.Get("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->status, 302);
    EXPECT_EQ(root->get_header_value("Location"), "/cgi/version.pl?prg=Kelvora&show&type=0");
}

TEST(HttpFrontEndTest, ClientAddressFromATrustedProxyOnly) {
    TestDatabase db("sqlite");
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "behind a trusted proxy" : "no proxy trusted");
        ServiceRig rig(db.Url(), 60); // a burst of 3 per address
        TListenOptions options;
        options.Port = 0;
        options.Threads = 2;
        if (trusted) options.TrustedProxy = "127.0.0.1";
        HttpFrontEnd front(*rig.service, options);
        // Bind returns the port the system picked for port 0, before Run starts serving on the
        // thread.
        const int port = front.Bind();
        std::thread thread([&] { front.Run(); });
        httplib::Client client("127.0.0.1", port);
        // Four players behind the proxy: with their own addresses none is limited; taken as
        // the proxy's one address the fourth is.
        int limited = 0;
        // The rig's clock never moves, so nothing refills between requests: under one shared
        // address the fourth request goes past the burst of 3, while four distinct X-Real-IP
        // addresses each use one.
        for (int player = 1; player <= 4; ++player) {
            auto r = client.Get("/cgi/version.pl?version&prg=Kelvora",
                                {{"X-Real-IP", "192.0.2." + std::to_string(player)}});
            ASSERT_TRUE(r);
            if (r->status == 429) ++limited;
        }
        EXPECT_EQ(limited, trusted ? 0 : 1);
        // Stop lets Run return, which the join below waits for.
        front.Stop();
        thread.join();
    }
}
