// The real program stopped hard (SIGKILL) and gently (SIGTERM) in the middle of a stream of
// reports: what it acknowledged is there after a restart.
#include "ScoreServerSupport.h"
#include "game/ScoreReport.h"
#include "screens/OnlineScores.h"
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <set>

using namespace scores;
using namespace scores::test;

namespace {

// Each test runs once per entry of kBackends, which is handed to TestDatabase; a backend whose
// prerequisites are missing is skipped, not failed.
class ServerFaultTest : public ::testing::TestWithParam<const char*> {
protected:
    // Sends reports from a few clients until the server stops answering; the names of those
    // it acknowledged.
    std::set<std::string> Stream(int port, int stopAfterAcks, ServerProcess& server, int signal) {
        std::mutex mutex;
        std::set<std::string> acknowledged;
        // Counts every answered report of any status across all four clients; signalled makes sure
        // only the one client that reaches the count sends the signal.
        std::atomic<int> acks{0};
        std::atomic<bool> signalled{false};
        std::vector<std::thread> clients;
        for (int c = 0; c < 4; ++c) {
            clients.emplace_back([&, c] {
                // Each client keeps its own connection; the short connection and read timeouts
                // make a request to a stopped server fail within seconds, and that failure ends
                // the client's loop.
                httplib::Client client("127.0.0.1", port);
                client.set_connection_timeout(2);
                client.set_read_timeout(5);
                for (int i = 0; i < 5000; ++i) {
                    // A fresh version answer is fetched before every report because its body
                    // carries the token the report must carry; a failed or non-200 answer here
                    // ends this client.
                    auto version = client.Get("/cgi/version.pl?version&prg=Kelvora");
                    if (!version || version->status != 200) return;
                    TScoreReport r;
                    r.Type = 1;
                    // Names are unique per client and index, and scores never overlap between
                    // clients because i stays below 5000: client 1, report 2 scores 1000 + 5000 +
                    // 2 = 6002.
                    r.Name = "c" + std::to_string(c) + "n" + std::to_string(i);
                    r.Score = 1000 + c * 5000 + i;
                    r.Token = OnlineScores::TokenOf(version->body);
                    auto answer = client.Get("/cgi/version.pl?hs&prg=Kelvora&inf=" +
                                             ScoreReport::Encode(ScoreReport::Build(r)));
                    if (!answer) return;
                    // Only a 200 answer counts as acknowledged; a report whose answer never
                    // arrived may or may not have been stored.
                    if (answer->status == 200) {
                        std::lock_guard lock(mutex);
                        acknowledged.insert(r.Name);
                    }
                    // The signal is sent from inside a client thread, so the other three clients
                    // are still mid-request when the server stops.
                    if (++acks == stopAfterAcks && !signalled.exchange(true)) server.Signal(signal);
                }
            });
        }
        for (auto& t : clients) t.join();
        return acknowledged;
    }

    nlohmann::json Table(int port, int page) {
        httplib::Client client("127.0.0.1", port);
        auto r = client.Get("/cgi/version.pl?prg=Kelvora&show&type=1&format=json&page=" +
                            std::to_string(page));
        // An unanswered request gives a null JSON value.
        if (!r) return {};
        return nlohmann::json::parse(r->body);
    }

    // Every row of the medium table, page by page.
    std::vector<nlohmann::json> AllRows(int port) {
        std::vector<nlohmann::json> rows;
        // Pages are numbered from 1; the loop ends once the page just read is at or past the page
        // count the server reports.
        for (int page = 1;; ++page) {
            const auto table = Table(port, page);
            for (const auto& row : table["rows"]) rows.push_back(row);
            if (page >= table["pages"].get<int>()) return rows;
        }
    }
};

} // namespace

TEST_P(ServerFaultTest, KilledMidStreamItLosesNoAcknowledgedReport) {
    TestDatabase db(GetParam());
    if (!db.Missing().empty()) GTEST_SKIP() << db.Missing();
    std::set<std::string> acknowledged;
    {
        // The first server lives only in this block, so it is gone before the restart opens the
        // same database and folder.
        ServerProcess server(db.Url(), db.Folder());
        acknowledged = Stream(server.Port(), 150, server, SIGKILL);
        // A process killed by a signal is expected to exit with 128 plus the signal number.
        EXPECT_EQ(server.Wait(), 128 + SIGKILL);
    }
    ASSERT_GE(acknowledged.size(), 150u);

    ServerProcess restarted(db.Url(), db.Folder());
    const auto rows = AllRows(restarted.Port());
    std::set<std::string> stored;
    for (const auto& row : rows) stored.insert(row["name"].get<std::string>());
    for (const std::string& name : acknowledged) EXPECT_TRUE(stored.count(name)) << name;
    // Each of the four clients may have had one report stored whose answer was lost to the kill,
    // hence the margin of 4.
    EXPECT_LE(stored.size(), acknowledged.size() + 4) << "at most one report a client in flight";

    // And the same table again after another start.
    restarted.Signal(SIGTERM);
    EXPECT_EQ(restarted.Wait(), 0);
    ServerProcess again(db.Url(), db.Folder());
    // Comparing the row vectors checks both contents and order, so the table must read back
    // identically after a clean stop and start.
    EXPECT_EQ(AllRows(again.Port()), rows);
}

TEST_P(ServerFaultTest, SigtermFinishesTheRequestsUnderWayAndStops) {
    TestDatabase db(GetParam());
    if (!db.Missing().empty()) GTEST_SKIP() << db.Missing();
    std::set<std::string> acknowledged;
    {
        ServerProcess server(db.Url(), db.Folder());
        // Here the stop is gentle: after 100 answers the server gets SIGTERM, and every
        // acknowledged report must still be there after a restart.
        acknowledged = Stream(server.Port(), 100, server, SIGTERM);
        EXPECT_EQ(server.Wait(), 0) << "a clean stop";
    }
    ServerProcess restarted(db.Url(), db.Folder());
    std::set<std::string> stored;
    for (const auto& row : AllRows(restarted.Port())) stored.insert(row["name"].get<std::string>());
    for (const std::string& name : acknowledged) EXPECT_TRUE(stored.count(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerFaultTest, ::testing::ValuesIn(kBackends));
