// The update script: version windows, shell lines, reprogramming through a
// fake c_core, the end line, and scripts refused before any line runs.
#include <curses.h>

#include <cstdio>

#include "msg_records.h"
#include "update_fixture.h"

namespace {

const char* const SCRIPT = "/tmp/p2/work/updt.conf";

class Script : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        card_sys_valid = 1;
        std::remove("/tmp/ran");
        std::remove("/tmp/after");
    }
    // Runs `script` for the installed version; the outcome.
    static int run(const std::string& script, unsigned version = 20)
    {
        write_file(SCRIPT, script);
        internal_version_int = version;
        update_start();
        return update_result;
    }
};

}  // namespace

TEST_F(Script, VersionWindowAdmitsItsBounds)
{
    struct Case {
        const char* window;
        unsigned version;
        bool runs;
    } cases[] = {
        {"$VERSION_01.0-03.3", 9, false},  {"$VERSION_01.0-03.3", 10, true}, {"$VERSION_01.0-03.3", 33, true},
        {"$VERSION_01.0-03.3", 34, false}, {"$VERSION_01.0-03.3", 0, false}, {"$VERSION_00.0-01.0", 0, true},
        {"$VERSION_", 0, true},            {"$VERSION_", 999, true},         {"$VERSION_ab.c-de.f", 500, true},
        {"$VERSION_02.0", 999, true},      {"$VERSION_02.0", 19, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.version));
        std::remove("/tmp/ran");
        std::remove("/tmp/after");
        EXPECT_EQ(run(std::string(c.window) + "\n$touch /tmp/ran\n$VERSION_END\n$touch /tmp/after\n$END\n", c.version), 1);
        EXPECT_EQ(exists("/tmp/ran"), c.runs);
        EXPECT_TRUE(exists("/tmp/after"));
        EXPECT_EQ(row(19, 8), "END");
    }
}

TEST_F(Script, EndLineIsExact)
{
    // "$END " is the shell line "END ", which fails, and so does the update.
    EXPECT_EQ(run("$END \n$touch /tmp/ran\n$END\n"), 0);
    EXPECT_EQ(trace(), (std::vector<std::string>{"END "}));
    EXPECT_FALSE(exists("/tmp/ran"));
    // Lines after "$END" never run; lines without "$" are skipped.
    EXPECT_EQ(run("touch /tmp/ran\r\n\r\n$END\r\n$touch /tmp/after\r\n"), 1);
    EXPECT_FALSE(exists("/tmp/ran"));
    EXPECT_FALSE(exists("/tmp/after"));
}

TEST_F(Script, AFailingLineEndsTheScript)
{
    EXPECT_EQ(run("$false\n$touch /tmp/after\n$END\n"), 0);
    EXPECT_FALSE(exists("/tmp/after"));
}

TEST_F(Script, RefusedScriptsRunNoLine)
{
    std::string thousand;
    for (int i = 0; i < 1000; i++)
        thousand += "# filler\n";
    const std::string scripts[] = {
        "$touch /tmp/ran\n$" + std::string(299, 'x') + "\n$END\n",  // a line of 300 characters
        "$touch /tmp/ran\n",                                         // no end line
        "$touch /tmp/ran\n" + thousand + "$END\n",                   // the end line after line 1000
    };
    for (const auto& s : scripts) {
        EXPECT_EQ(run(s), 0);
        EXPECT_TRUE(trace().empty());
        EXPECT_FALSE(exists("/tmp/ran"));
    }
    // A line of exactly 255 characters is one line.
    EXPECT_EQ(run("$touch /tmp/ran #" + std::string(255 - 17, 'x') + "\n$END\n"), 1);
    EXPECT_TRUE(exists("/tmp/ran"));
}

// A line may hold 255 characters whatever ends it (LF, CR LF, CR) and runs
// whole, its last character included; one of 256 refuses the script. The
// end line may be line 1000, not line 1001, with CR LF lines too.
TEST_F(Script, LineLengthAndLineCountAtTheirLimits)
{
    // "$touch", blanks, " /tmp/ran": `length` characters.
    const auto line = [](size_t length) { return "$touch" + std::string(length - 15, ' ') + " /tmp/ran"; };
    const auto filler = [](int lines, const char* end = "\n") {
        std::string s;
        for (int i = 0; i < lines; i++)
            s += std::string("# filler") + end;
        return s;
    };
    const struct {
        std::string script;
        bool runs;
    } cases[] = {
        {line(255) + "\n$END\n", true},
        {line(255) + "\r\n$END\r\n", true},
        {line(255) + "\r$END\r", true},
        {line(255) + "\n$END", true},  // the last line needs no end of line
        {line(256) + "\n$END\n", false},
        {line(256) + "\r\n$END\r\n", false},
        {line(255) + "\n" + filler(998) + "$END\n", true},
        {line(255) + "\n" + filler(999) + "$END\n", false},
        {line(255) + "\r\n" + filler(998, "\r\n") + "$END\r\n", true},  // CR LF ends one line, not two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.script.size()) + " bytes, first line " +
                     std::to_string(c.script.find_first_of("\r\n")));
        std::remove("/tmp/ran");
        std::remove(UPDATE_TRACE_FILE);
        EXPECT_EQ(run(c.script), c.runs ? 1 : 0);
        EXPECT_EQ(exists("/tmp/ran"), c.runs);
        const std::string first = c.script.substr(1, c.script.find_first_of("\r\n") - 1);
        EXPECT_EQ(trace(), c.runs ? std::vector<std::string>{first} : std::vector<std::string>{});
    }
}

TEST_F(Script, NoUpdateInformationOrNoScriptRunsNothing)
{
    card_sys_valid = 0;
    EXPECT_EQ(run("$touch /tmp/ran\n$END\n"), 0);
    EXPECT_FALSE(exists("/tmp/ran"));
    card_sys_valid = 1;
    std::remove(SCRIPT);
    update_start();
    EXPECT_EQ(update_result, 0);
    // The KT3470A runs its own script.
    _model_verA = 2;
    write_file("/tmp/p2/work/updt_kt34a.conf", "$touch /tmp/after\n$END\n");
    EXPECT_EQ(run("$touch /tmp/ran\n$END\n"), 1);
    EXPECT_FALSE(exists("/tmp/ran"));
    EXPECT_TRUE(exists("/tmp/after"));
}

TEST_F(Script, ReprogrammingRunsInAClosedWindow)
{
    FakeCore core("ok");
    EXPECT_EQ(run("$VERSION_05.0-06.0\n$CPU_IF_FPGA\n$SUB_CPU\n$touch /tmp/ran\n$END\n", 10), 1);
    EXPECT_FALSE(exists("/tmp/ran"));
    EXPECT_EQ(core.requests(), (std::vector<std::vector<std::string>>{{"tac", "c", REM_MSG_END, ""},
                                                                       {"tac", "f", REM_MSG_END, ""}}));
}

TEST_F(Script, AFailedReprogrammingEndsTheScript)
{
    FakeCore core("CPU-I/F UPDATE.  INCOMPLETED.          \n");
    EXPECT_EQ(run("$CPU_IF_FPGA\n$touch /tmp/ran\n$END\n"), 0);
    EXPECT_FALSE(exists("/tmp/ran"));
    EXPECT_EQ(row(19, 8), "CPU-I/F UPDATE.  INCOMPLETED.");
}

TEST_F(Script, StepTextsLoseTheirControlCharacters)
{
    EXPECT_EQ(run("$touch /tmp/ran #\x1b[2J\n$VERSION_99.0-99.9\n$END\n"), 1);
    EXPECT_TRUE(exists("/tmp/ran"));
    mvprintw(19, 0, "%111s", "");
    // The window stays closed from the last script until a line opens it.
    EXPECT_EQ(run("$false\n$VERSION_END\n$false #\x07\x1b[2J\n$END\n"), 0);
    EXPECT_EQ(row(19, 8), "false #[2J");
}
