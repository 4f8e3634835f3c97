// The web tables as a browser sees them: headless Chromium loads each page from the real
// server and its DOM is checked. With KELVORA_SHOTS=DIR it also leaves phone and desktop
// screenshots of every page there (scripts/score_shots), for people to look at.
#include "ScoreServerSupport.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using namespace scores;
using namespace scores::test;

namespace {

// Looks for the browser at two fixed paths and returns an empty string when neither exists.
std::string Chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (std::filesystem::exists(path)) return path;
    return {};
}

// Runs the browser on a fresh profile; what it prints.
std::string RunBrowser(const std::string& browser, const std::filesystem::path& profile,
                       const std::string& what, const std::string& url) {
    // Removing the profile folder first gives every run a fresh browser profile, even when the
    // same folder is used again.
    std::filesystem::remove_all(profile);
    // The URL is in single quotes so the shell does not act on its '&' characters; the browser's
    // stderr is dropped, so only what it prints to stdout comes back.
    const std::string command =
        browser +
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
        " --disable-background-networking --disable-component-update --disable-sync"
        " --user-data-dir=" +
        profile.string() + " " + what + " '" + url + "' 2>/dev/null";
    std::string out;
    // If the pipe cannot be opened the result is empty, and the checks on the page then report it.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

} // namespace

TEST(BrowserTest, TablePagesReadRightInChromium) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the browser test runs in the normal build; here it would check Chromium";
#endif
    const std::string browser = Chromium();
    if (browser.empty()) GTEST_SKIP() << "Chromium tests skipped: chromium is not installed";
    // Reports are sent straight to the service before any server is started.
    TestDatabase db("sqlite");
    ServiceRig rig(db.Url());
    // A name that is markup, to check that the tables escape it.
    ASSERT_EQ(rig.Send(MakeReport(0, "<script>alert(1)</script>", 4200, "Nowhere")).Status, 200);
    // Names and countries with single high bytes, which the pages are expected to show as two-byte
    // UTF-8 sequences.
    ASSERT_EQ(rig.Send(MakeReport(0, "Jos\xE9 Mar\xEDn", 3900,
                                  "Espa\xF1"
                                  "a"))
                  .Status,
              200);
    ASSERT_EQ(rig.Send(MakeReport(0, "Chlo\xE9", 2500, "France")).Status, 200);
    // Sixty-four medium scores, each 700 lower than the last, so Player 1 comes first and the
    // table needs two pages of fifty.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(rig.Send(MakeReport(1, "Player " + std::to_string(i + 1), 90000 - 700 * i,
                                      i % 3 ? "Norway" : "Deutschland"))
                      .Status,
                  200);
    ASSERT_EQ(rig.Send(MakeReport(2, "Zo\xEB the Brave", 123456, "\xC9ire")).Status, 200);
    // The server listens on a loopback address and serves the same service.
    LoopbackServer server(*rig.service);
    const std::string base = "http://" + server.Address() + "/cgi/version.pl?prg=Kelvora&show";
    const auto profile = db.Folder() / "chromium";

    struct Page {
        const char* name;
        std::string query;
        std::vector<std::string> shown;
    };
    // The trailing '<' in "Player 1<" keeps it from also matching Player 10 to 19.
    const Page pages[] = {
        {"easy",
         "&type=0",
         {"&lt;script&gt;alert(1)&lt;/script&gt;", "Jos\xC3\xA9 Mar\xC3\xADn",
          "Espa\xC3\xB1"
          "a",
          "Chlo\xC3\xA9"}},
        {"medium", "&type=1", {"Player 1<", "Player 50<", "Page 1 of 2"}},
        {"medium-page2", "&type=1&page=2", {"Player 51<", "Player 64<", "Page 2 of 2"}},
        {"hard", "&type=2", {"Zo\xC3\xAB the Brave", "\xC3\x89ire", "123456"}},
        {"search", "&type=0&q=%C3%A9", {"Jos\xC3\xA9 Mar\xC3\xADn", "Chlo\xC3\xA9"}},
    };
    // The browsers load their pages at the same time: most of a run is Chromium starting.
    std::vector<std::string> doms(std::size(pages));
    {
        std::vector<std::thread> loads;
        for (size_t i = 0; i < std::size(pages); ++i)
            loads.emplace_back([&, i] {
                doms[i] = RunBrowser(browser, profile / pages[i].name, "--dump-dom",
                                     base + pages[i].query);
            });
        for (auto& t : loads) t.join();
    }
    const char* shots = std::getenv("KELVORA_SHOTS");
    for (size_t i = 0; i < std::size(pages); ++i) {
        const Page& page = pages[i];
        SCOPED_TRACE(page.name);
        const std::string& dom = doms[i];
        // When the title is missing, the first 500 characters of the DOM are printed.
        ASSERT_NE(dom.find("Kelvora high scores"), std::string::npos) << dom.substr(0, 500);
        for (const std::string& text : page.shown)
            EXPECT_NE(dom.find(text), std::string::npos) << text;
        // Nothing a player typed became part of the page.
        EXPECT_EQ(dom.find("<script"), std::string::npos);
        if (std::string(page.name) == "search") {
            // The search page must show only the names that match the term.
            EXPECT_EQ(dom.find("&lt;script"), std::string::npos) << "only the matching names";
            EXPECT_NE(dom.find("value=\"\xC3\xA9\""), std::string::npos)
                << "the term stays in the box";
        }
        // Screenshots are taken one after another, each by a new browser run with a fresh profile
        // in the page's folder.
        if (shots) {
            for (auto [device, size] :
                 {std::pair{"phone", "390,844"}, std::pair{"desktop", "1280,900"}}) {
                const std::string file =
                    std::string(shots) + "/" + page.name + "-" + device + ".png";
                RunBrowser(browser, profile / page.name,
                           "--hide-scrollbars --window-size=" + std::string(size) +
                               " --screenshot=" + file,
                           base + page.query);
            }
        }
    }
}
