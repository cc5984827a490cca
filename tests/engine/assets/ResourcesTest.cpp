/*
 * Checks how resource files become templates, assets and scenes, against a headless application
 * with a resource folder that each test fills for itself. The small types at the top give the JSON
 * something to set: an asset decoded from bytes, an asset read field by field, a nested value and
 * a component that holds them. A test writes its files first, then loads or instantiates by a key
 * without extension, and reads the result back through handles and shared pointers. Later tests
 * turn to asynchronous requests, to when assets are let go, and to replacing the scene.
 */
#include <gmock/gmock.h>

#include "base/Error.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Pending.h"

namespace pulselane {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// An asset with a format of its own, which remembers where it was decoded.
struct Blob : Asset {
  static void Describe(TypeBuilder<Blob>& type) {
    // Any content but none will decode, so a test picks success or failure by what it writes into
    // the file. The bytes themselves are not kept.
    type.Base<Asset>().Attribute(AssetFormat({".blob"}, [](ByteSpan content) -> std::shared_ptr<Asset> {
      if (content.empty()) throw FormatError("It is empty.");
      return std::make_shared<Blob>();
    }));
  }

  // The initialiser runs in the constructor, which the decoder calls, so this tells which thread
  // did the decoding.
  bool DecodedOnMainThread = Application::Get().IsMainThread();
};

// It declares no format, so it is read from JSON: either from a file of its own or written inline
// where a field wants one.
struct Skin : Asset {
  static void Describe(TypeBuilder<Skin>& type) {
    type.Base<Asset>().Field("Gloss", &Skin::Gloss).Field("Picture", &Skin::Picture);
  }

  float Gloss = 0;
  std::shared_ptr<Blob> Picture;
};

enum class Mood { Calm, Wild };

// A plain value, neither asset nor component, that shows handles being resolved inside nested
// members and lists.
struct Stop {
  static void Describe(TypeBuilder<Stop>& type) { type.Field("At", &Stop::At).Field("Target", &Stop::Target); }

  float At = 0;
  Handle<SceneObject> Target;
};

struct Gadget : Component {
  static void Describe(TypeBuilder<Gadget>& type) {
    // This name is the key under "components" and the first half of a field's name in messages,
    // such as "Gadget.Count".
    type.Named("Gadget")
        .Base<Component>()
        .Field("Count", &Gadget::Count)
        .Field("Text", &Gadget::Text)
        .Field("Tint", &Gadget::Tint)
        .Field("Padding", &Gadget::Padding)
        .Field("Feeling", &Gadget::Feeling)
        .Field("Peer", &Gadget::Peer)
        .Field("First", &Gadget::First)
        .Field("Stops", &Gadget::Stops)
        .Field("Skins", &Gadget::Skins)
        .Field("Part", &Gadget::Part);
  }

  // Records what the peer held at the moment of creation. -1 means that there was no peer yet, so
  // a test can tell whether handles and the fields of other objects were set before this ran.
  void OnCreate() override { PeerCountAtCreation = Peer ? Peer->Count : -1; }

  int Count = 0;
  std::string Text;
  Color Tint;
  RectOffset Padding;
  Mood Feeling = Mood::Calm;
  Handle<Gadget> Peer;
  // 9 differs from the default in Stop, so a test can see whether a member that the file leaves
  // out keeps the value given here.
  Stop First{.At = 9};
  std::vector<Stop> Stops;
  std::vector<std::shared_ptr<Skin>> Skins;
  std::shared_ptr<Template> Part;
  int PeerCountAtCreation = 0;
};

class ResourcesTest : public testing::Test {
 protected:
  // Gadget is the one component that the test module registers, which makes a name such as "Gizmo"
  // an unknown one.
  HeadlessApp app{{.Modules = {{"Test", {&TypeOf<Gadget>()}}}}};
};

TEST_F(ResourcesTest, TemplateSetsEveryKindOfValue) {
  // "Loud" is a whole set of fields, taken over by "use". Its Count of 1 must lose to the 2
  // written beside the "use", while its Feeling comes through.
  app.WriteResource("Constants.json", R"({"Red": "#ff0000", "Loud": {"Feeling": "Wild", "Count": 1}})");
  app.WriteResource("Shiny.json", R"({"Gloss": 0.5})");
  app.WriteResource("Parts/Panel.json", R"({
    // A comment.
    "constants": {"Size": [30, 40]},
    "layer": "UI", "tag": "Menu",
    "rect": {"SizeDelta": "$Size", "Pivot": 1},
    "components": {"Gadget": {
      "use": "$Loud", "Count": 2, "Text": "$$5", "Tint": "$Red/0.5", "Padding": [1, 2, 3, 4], "Peer": "Bg/Icon",
      "First": {"Target": ""}, "Stops": [{"At": 1, "Target": "Bg"}], "Skins": ["Shiny", {"Gloss": 2}, null]}},
    "children": [{"name": "Bg", "active": false, "children": [
      {"name": "Icon", "components": {"Gadget": {"Count": 7, "Peer": "../.."}, "Gadget#2": {}}}]}]
  })");

  const auto panel = app.Instantiate("Parts/Panel");

  const auto gadget = panel->GetComponent<Gadget>();
  EXPECT_EQ(panel->Name(), "Panel");
  EXPECT_EQ(panel->Layer(), SceneObject::LayerOf("UI"));
  EXPECT_EQ(panel->Tag(), "Menu");
  // "$Size" comes from the constants in the file itself, "$Red" from the shared Constants.json.
  EXPECT_EQ(panel->GetComponent<RectTransform>()->SizeDelta(), Vector2(30, 40));
  // A single number fills both axes.
  EXPECT_EQ(panel->GetComponent<RectTransform>()->Pivot(), Vector2(1, 1));
  EXPECT_EQ(gadget->Count, 2);
  EXPECT_EQ(gadget->Feeling, Mood::Wild);
  // A doubled dollar sign stands for a plain one, so this text is not looked up as a constant.
  EXPECT_EQ(gadget->Text, "$5");
  // The part after the slash replaces the alpha: "$Red/0.5" is red at half opacity.
  EXPECT_EQ(gadget->Tint, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(gadget->Padding, (RectOffset{1, 2, 3, 4}));
  // The icon sits deeper in the tree than the panel, yet its Count of 7 was there when the panel's
  // gadget was created. So fields are set throughout the tree before OnCreate runs.
  EXPECT_EQ(gadget->PeerCountAtCreation, 7);
  // From the icon, "../.." climbs over Bg to the panel, which closes the circle between the two
  // gadgets.
  EXPECT_EQ(gadget->Peer->Peer, gadget);
  EXPECT_EQ(gadget->First.At, 9);
  EXPECT_EQ(gadget->First.Target, panel);
  EXPECT_EQ(gadget->Stops.at(0).Target, panel->Find("Bg"));
  // A skin named by key is the very object that Load returns, not a copy.
  EXPECT_EQ(gadget->Skins.at(0), Resources::Load<Skin>("Shiny"));
  EXPECT_EQ(gadget->Skins.at(1)->Gloss, 2);
  EXPECT_EQ(gadget->Skins.at(2), nullptr);
  EXPECT_FALSE(panel->Find("Bg")->ActiveSelf());
  // The "#2" suffix allows a second component of one type, as a JSON object needs distinct keys.
  EXPECT_EQ(panel->Find("Bg/Icon")->GetComponents<Gadget>().size(), 2u);
}

TEST_F(ResourcesTest, ReuseKeepsWhatIsNotMentioned) {
  app.WriteResource("Key.json", R"({"components": {"Gadget": {"Count": 1, "Text": "key", "Peer": "Face/Caption"}},
    "children": [{"name": "Face", "children": [{"name": "Caption", "components": {"Gadget": {"Text": "?", "Count": 3}}}]},
                 {"name": "Shadow"}, {"name": "Glow", "components": {"Gadget": {}}}]})");
  // Key is used twice, once as it is and once changed, to show that the changes stay in the second
  // copy. Override paths start at the reused root, and null removes a node or a component.
  app.WriteResource("Pad.json", R"({"children": [{"use": "Key"}, {
    "name": "Ok", "use": "Key", "components": {"Gadget": {"Count": 2}}, "children": [{"name": "Badge"}],
    "override": {"Face/Caption": {"components": {"Gadget": {"Text": "OK"}}}, "Shadow": null,
                 "Glow": {"components": {"Gadget": null}}}}]})");

  const auto pad = app.Instantiate("Pad");

  const auto ok = pad->Find("Ok")->GetComponent<Gadget>();
  EXPECT_EQ(ok->Count, 2);
  EXPECT_EQ(ok->Text, "key");
  // The peer is found within this copy, so it is the overridden caption: its Text is replaced and
  // its Count of 3 kept.
  EXPECT_EQ(ok->Peer->Text, "OK");
  EXPECT_EQ(ok->Peer->Count, 3);
  std::vector<std::string> children;
  for (const Transform* child : ok->GetTransform()->Children()) children.push_back(child->Name());
  // Inherited children keep their order without Shadow, and the added one comes last.
  EXPECT_THAT(children, ElementsAre("Face", "Glow", "Badge"));
  EXPECT_FALSE(pad->Find("Ok/Glow")->GetComponent<Gadget>());
  EXPECT_EQ(pad->Find("Key")->GetComponent<Gadget>()->Peer->Text, "?");
}

TEST_F(ResourcesTest, MistakesNameTheFileAndTheNode) {
  const auto gadget = [](const std::string& members) { return R"("components": {"Gadget": {)" + members + "}}"; };
  // Each pair holds the faulty members of a node and a word that the message must contain.
  // 3000000000 is a whole number but beyond the 2147483647 of an int, and ".." leads to a node
  // that exists but carries no Gadget.
  const std::pair<std::string, std::string> cases[] = {
      {R"("colour": 1)", "colour"},
      {R"("active": "no")", "active"},
      {R"("children": {})", "list"},
      {R"("components": {"Gizmo": {}})", "Gizmo"},
      {R"("use": "Nothing")", "Nothing"},
      {R"("override": {"Lost": {}})", "Lost"},
      {R"("transform": {"LocalScale": [1, 2]})", "3 numbers"},
      {gadget(R"("Cuont": 1)"), "Cuont"},
      {gadget(R"("Count": 1.5)"), "Gadget.Count"},
      {gadget(R"("Count": 3000000000)"), "Gadget.Count"},
      {gadget(R"("Count": "$Unknown")"), "$Unknown"},
      {gadget(R"("Count": "$Loop")"), "itself"},
      {gadget(R"("Tint": "red")"), "colour"},
      {gadget(R"("Feeling": "Sad")"), "Calm, Wild"},
      {gadget(R"("Peer": "Nowhere")"), "Nowhere"},
      {gadget(R"("Peer": "..")"), "has no Gadget"},
      {gadget(R"("Skins": ["Absent"])"), "Absent"},
      {gadget(R"("Part": "Bad")"), "itself"},
  };
  app.WriteResource("Constants.json", R"({"Loop": "$Loop"})");
  for (const auto& [mistake, hint] : cases) {
    // The fault always sits in B under A, so the message must give the path A/B, which leaves out
    // the root. Every round rewrites the same key, so a failed load must not be remembered.
    app.WriteResource("Bad.json", R"({"children": [{"name": "A", "children": [{"name": "B", )" + mistake + "}]}]}");
    EXPECT_THAT([] { Resources::Load<Template>("Bad"); },
                ThrowsMessage<FormatError>(AllOf(HasSubstr("Bad.json, node A/B"), HasSubstr(hint))))
        << mistake;
  }
  // These are wrong at or near the root, where only the file can be named. The last one uses
  // itself as a child.
  for (const char* file : {"{", "[]", R"({"children": [1]})", R"({"children": [{"use": "Bad"}]})"}) {
    app.WriteResource("Bad.json", file);
    EXPECT_THAT([] { Resources::Load<Template>("Bad"); }, ThrowsMessage<FormatError>(HasSubstr("Bad.json"))) << file;
  }
}

TEST_F(ResourcesTest, MissingKeysAndKeysOutsideTheFolderGiveNull) {
  app.WriteResource("Inside.txt", "in");
  // This file does exist, beside the resource folder, so the null below comes from the key leading
  // outside and not from a missing file.
  app.WriteResource("../Secret.txt", "out");
  EXPECT_EQ(Resources::Load<TextAsset>("Inside")->Text(), "in");
  EXPECT_EQ(Resources::Load<TextAsset>("../Secret"), nullptr);
  const auto request = Resources::LoadAsync<Template>("Nothing");
  Finished(app, request);
  EXPECT_EQ(request->Result(), nullptr);
}

TEST_F(ResourcesTest, AsynchronousLoadDecodesAllItRefersToOnThePool) {
  // One blob is reached through a skin file, the other through a skin written inline, so both
  // routes are covered.
  app.WriteResource("Art.blob", "x");
  app.WriteResource("Inline.blob", "x");
  app.WriteResource("Shiny.json", R"({"Picture": "Art"})");
  app.WriteResource("Box.json",
                    R"({"children": [{"components": {"Gadget": {"Skins": ["Shiny", {"Picture": "Inline"}]}}}]})");

  const auto first = Resources::LoadAsync<Template>("Box");
  const auto second = Resources::LoadAsync<Template>("Box");
  Finished(app, first);

  EXPECT_EQ(first->Progress(), 1);
  // Two requests for one key under way at the same time end in one shared template.
  EXPECT_EQ(second->Result(), first->Result());
  const auto gadget = first->Result()->Instantiate()->GetComponentInChildren<Gadget>();
  EXPECT_FALSE(gadget->Skins.at(0)->Picture->DecodedOnMainThread);
  EXPECT_FALSE(gadget->Skins.at(1)->Picture->DecodedOnMainThread);
}

TEST_F(ResourcesTest, NoLoadCompletesInTheFrameThatStartedIt) {
  app.WriteResource("Note.txt", "x");
  // Even an asset that has been loaded before must not complete its request at once.
  Resources::Load<TextAsset>("Note");
  std::vector<std::shared_ptr<AsyncOperation>> requests;
  // The subscription is declared after the list that its callback fills, so it ends first.
  const auto eachFrame =
      app->Subscribe(FramePhase::Input, [&] { requests.push_back(Resources::LoadAsync<TextAsset>("Note")); });
  for (int frame = 0; frame < 3; ++frame) {
    app.Step();
    EXPECT_FALSE(requests.back()->IsDone());
  }
  // The request of the second frame has had the whole third frame to complete.
  EXPECT_TRUE(requests[1]->IsDone());
}

TEST_F(ResourcesTest, DamagedFileFailsTheLoadThatNeedsIt) {
  app.WriteResource("Art.blob", "");
  app.WriteResource("Shiny.json", R"({"Picture": "Art"})");
  const auto request = Resources::LoadAsync<Skin>("Shiny");
  Finished(app, request);
  // The message leads from the file that was asked for to the one that is damaged.
  EXPECT_THAT(MessageOf(request->Exception()), AllOf(HasSubstr("Shiny.json"), HasSubstr("Art.blob: It is empty.")));
  EXPECT_EQ(request->GetAsset(), nullptr);
}

TEST_F(ResourcesTest, UnloadingSparesWhatIsInUse) {
  app.WriteResource("Art.blob", "x");
  app.WriteResource("Shiny.json", R"({"Picture": "Art"})");
  app.WriteResource("Box.json", R"({"components": {"Gadget": {"Skins": ["Shiny"]}}})");
  const auto box = app.Instantiate("Box");
  // Weak pointers, so that the test itself keeps nothing in use.
  const std::weak_ptr original = Resources::Load<Template>("Box");
  const std::weak_ptr art = Resources::Load<Blob>("Art");

  Resources::UnloadUnusedAssets();
  // An instance does not hold on to the template it was made from.
  EXPECT_TRUE(original.expired());
  EXPECT_EQ(Resources::Load<Skin>("Shiny"), box->GetComponent<Gadget>()->Skins.at(0));

  Destroy(box);
  app.Step();
  // Losing the last user frees nothing by itself; that waits for the next call to unload.
  EXPECT_FALSE(art.expired());
  Resources::UnloadUnusedAssets();
  // The blob was held by the skin, so a single call must let go of the whole chain.
  EXPECT_TRUE(art.expired());
}

TEST_F(ResourcesTest, ScenesReplaceOrJoinThePresentOne) {
  // At the top level, ".." leads from an object to its siblings. B comes after A in the file, yet
  // its Count must be set before A is created.
  app.WriteResource("One.json", R"({"objects": [{"name": "A", "components": {"Gadget": {"Peer": "../B"}}},
                                                {"name": "B", "components": {"Gadget": {"Count": 4}}}]})");
  app.WriteResource("Two.json", R"({"objects": [{"name": "C"}]})");
  app.WriteResource("Broken.json", R"({"objects": [{"name": "D", "components": {"Gizmo": {}}}]})");
  const Scene& scene = Scene::Get();

  Resources::LoadScene("One");
  EXPECT_EQ(scene.Find("A")->GetComponent<Gadget>()->PeerCountAtCreation, 4);
  Finished(app, Resources::LoadSceneAsync("Two", LoadSceneMode::Additive));
  EXPECT_TRUE(scene.Find("A") && scene.Find("C"));

  EXPECT_THROW(Resources::LoadScene("Broken"), FormatError);
  EXPECT_THROW(Resources::LoadScene("Nothing"), FileNotFoundError);
  // A scene that is broken or missing must fail before the present one is touched.
  ASSERT_TRUE(scene.Find("A"));

  scene.Find("B")->KeepAcrossScenes();
  Finished(app, Resources::LoadSceneAsync("Two"));
  EXPECT_FALSE(scene.Find("A"));
  EXPECT_TRUE(scene.Find("B") && scene.Find("C"));
}

TEST_F(ResourcesTest, ApplicationMayEndDuringALoad) {
  app.WriteResource("Art.blob", "x");
  // The request is held weakly, so it expires only if the ended application has dropped its own
  // hold as well.
  const std::weak_ptr request = Resources::LoadAsync<Blob>("Art");
  app.End();
  EXPECT_TRUE(request.expired());
}

}  // namespace
}  // namespace pulselane
