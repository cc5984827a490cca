/*
 * Feeds lines of command text to Serve through string streams, then checks the answers and what
 * the commands did to the clock, the input and the run. Send returns the answers as lines and Ask
 * parses the first of them. The fixture's game stays up between sends, so a pointer pressed or a
 * pause set by one send still holds for the next. A test has to start the game first, because Send
 * dereferences game_.
 */
#include <sstream>

#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "engine/host/Clock.h"
#include "engine/input/Input.h"
#include "engine/render/pictures/Texture.h"
#include "tests/game/GameTest.h"
#include "tools/playtest/Protocol.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ProtocolTest : public GameTest {
 protected:
  std::vector<std::string> Send(const std::string& commands) {
    std::istringstream in(commands);
    std::ostringstream out;
    Serve(*game_, in, out);
    return Split(out.str(), '\n', EmptyPieces::Drop);
  }

  Json Ask(const std::string& command) { return Json::Parse(Send(command).at(0)); }
};

std::vector<std::string> KeysOf(const Json& object) {
  const auto keys = std::views::keys(object.AsObject());
  return {keys.begin(), keys.end()};
}

TEST_F(ProtocolTest, AnswersEveryLineAndRunsFramesOnlyWhenToldTo) {
  Start();
  // Seven commands give six answers, because nothing after quit is answered or run. The third ends
  // in \r\n, which must not spoil its last number, and the unknown command does not end the
  // session.
  const auto answers = Send("step 2\nstate\nstep 3 2.5\r\nnonsense\nstate\nquit\nstep 1\n");
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers[0], R"({"ok":true})");
  EXPECT_EQ(Json::Parse(answers[1]).At("frame").AsInt(), 2);
  EXPECT_EQ(answers[3], R"({"ok":false,"error":"There is no command \"nonsense\"."})");
  EXPECT_EQ(Clock::FrameCount(), 5);
  // Two frames of the default 1/60 s, then three of 2.5 ms, which add 0.0075 s.
  EXPECT_NEAR(Clock::GameTime(), 2 / 60.0 + 0.0075, 1e-6);
}

TEST_F(ProtocolTest, ABadCommandIsRefusedAndChangesNothing) {
  StartToHint();
  const Json before = Ask("state");
  // \xff is not valid UTF-8, yet its answer has to parse as JSON like the others. The last path
  // cannot be written because /dev/null is no directory.
  const struct {
    const char* Command;
    const char* Error;
  } cases[] = {
      {" ", "Expected a command"},
      {"step", "Expected a number of frames"},
      {"step 1.5", "not a number of frames"},
      {"step -1", "backwards"},
      {"step 1 NaN", "not a number of milliseconds"},
      {"step 1 2 3", "too much"},
      {"pointer 1 2 sideways", R"(not "down" or "up")"},
      {"pause", R"(Expected "on" or "off")"},
      {"key Hyperdrive", "no key"},
      {"get Window_Game/Nothing", "no object"},
      {"get Window_Game/#99", "no object"},
      {"get \xff", "no object"},
      {"tap Window_Game/ImgPerfect", "hidden"},
      {"tap Window_Game/HandleHint/CloseHintBtn", "covered by BtnGuide"},
      {"shot /dev/null/picture.png", "/dev/null"},
  };
  for (const auto& [command, error] : cases) {
    const Json answer = Ask(command);
    ASSERT_FALSE(answer.At("ok").AsBool()) << command;
    EXPECT_THAT(answer.At("error").AsString(), HasSubstr(error)) << command;
  }
  // The state holds the frame number, so a refused step that had still run a frame would show
  // here.
  EXPECT_EQ(Ask("state").Write(), before.Write());
}

TEST_F(ProtocolTest, TheStateHasItsKeysBeforeAndDuringARun) {
  Start();
  EXPECT_TRUE(Ask("state").At("domain").IsNull());
  EXPECT_TRUE(Ask("state").At("run").IsNull());

  AwaitHint();
  const Json state = Ask("state");
  EXPECT_THAT(KeysOf(state),
              ElementsAre("ok", "frame", "domain", "windows", "objects", "errors", "songs", "profile", "run", "quit"));
  EXPECT_THAT(KeysOf(state.At("run")), ElementsAre("song", "state", "clock", "audio", "length", "score", "combo",
                                                   "energy", "hp", "lane", "x", "y", "theme"));
  EXPECT_EQ(state.At("songs").Write(), "[1,2,3,4,5,6,7,8]");
}

TEST_F(ProtocolTest, PlaysThroughTheRealInputPath) {
  StartToHint();
  EXPECT_EQ(Send("get Window_Game/TxtScore").at(0), R"({"ok":true,"active":true,"text":"0"})");
  EXPECT_EQ(Ask("get Window_Game/Energy/ImgEnergy").At("fill").AsDouble(), 0);
  EXPECT_FALSE(Ask("get Window_Game/ImgPerfect/TxtPerfectCount").At("active").AsBool());
  EXPECT_EQ(Ask("get #0/HP/HpContent/#4").Write(), R"({"ok":true,"active":true})")
      << "five hearts after their template";
  EXPECT_FALSE(Ask("get #0/HP/HpContent/#5").At("ok").AsBool());

  // The press gets two frames of its own before the pointer moves 20.5 to the right and 20 towards
  // smaller y. The run's x must therefore end above zero and its y below it.
  Send("tap Window_Game/Guide/BtnGuide\nstep 30\npointer 270 400 down\nstep 2\npointer 290.5 380 down\nstep 30");
  EXPECT_EQ(State("run/state").AsString(), "NormalTime");
  EXPECT_GT(State("run/x").AsDouble(), 0);
  EXPECT_LT(State("run/y").AsDouble(), 0);

  EXPECT_TRUE(Ask("tap Window_Game/PauseBtn").At("ok").AsBool()) << "with the finger still down";
  AwaitWindow("Window_Pause");
}

TEST_F(ProtocolTest, PassesOnKeysTextAndTheBackground) {
  Start();
  // The first space after "type" ends the command and the second belongs to the text, so " two
  // words" arrives with its leading space.
  Send("key left shift\ntype  two words\nstep 1");
  EXPECT_THAT(Input::Get().PressedKeys(), ElementsAre("Left Shift"));
  EXPECT_EQ(Input::Get().TypedText(), " two words");

  Send("pause on\nstep 1");
  EXPECT_EQ(Clock::DeltaTime(), 0);
  Send("pause off\nstep 1");
  EXPECT_GT(Clock::DeltaTime(), 0);
}

TEST_F(ProtocolTest, AShotIsAPictureOfTheScreen) {
  StartToHint();
  // The space in the name checks that shot takes the rest of the line as its path.
  const auto file = folder_ / "the hint.png";
  ASSERT_EQ(Send("shot " + file.string()).at(0), R"({"ok":true})");
  const auto picture = Texture::Decode(ReadFile(file));
  EXPECT_EQ(picture->Width(), 540);
  EXPECT_EQ(picture->Height(), 960);
}

}  // namespace
}  // namespace pulselane
