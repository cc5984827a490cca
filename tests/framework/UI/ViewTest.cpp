/*
 * Opens, hides, closes and destroys windows under a running UI manager and checks what happens to
 * their hooks, models, scene objects and places among their siblings. Note serves as the probe: it
 * writes its start, bind, show and hide into a list of steps and hands that same list to its
 * NoteVM, so entries of view and model fall into one common order. The Views constructor supplies
 * the template that Note loads. Tests then go through Open, which steps frames until the window is
 * there, or through OpenAsync where the loading phase itself matters.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "tests/framework/UI/ViewFixture.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Steps = std::vector<std::string>;

// A model that ends up writing into the list of the view it is bound to. Heard starts as a list of
// its own and is swapped in Note's OnVmChange.
struct NoteVM : ViewModel {
  void OnViewDestroy() override { Heard->push_back("model"); }

  // Setting this to true makes a bound Note close itself from inside the notification.
  ObservableProperty<bool> Finished;
  ObservableProperty<int> Count;
  std::shared_ptr<Steps> Heard = std::make_shared<Steps>();
};

/// Notes down its hooks, and closes itself in each of the ways that windows do.
struct Note : View {
  // The paths start at the view's own object, so they have to match the children in the template
  // that the Views constructor writes.
  static void Describe(TypeBuilder<Note>& type) {
    type.Base<View>()
        .Attribute(UIAttribute("Note"))
        .Field("Text", &Note::Text, TransformPath("Bg/Text"))
        .Field("Dismiss", &Note::Dismiss, TransformPath("Bg"));
  }

  using View::GetSubView;
  // Reads the label through the wired handle, so the entry "start wired" also proves that wiring
  // comes before this hook.
  void Start() override { Heard->push_back("start " + Text->Text()); }
  void OnShow() override { Heard->push_back("show"); }
  void OnHide() override {
    Heard->push_back("hide");
    // Runs in the middle of the hide, which lets a test look at what still exists at that moment.
    // An empty std::function would throw when called, hence the check.
    if (WhenHidden) WhenHidden();
  }

  void Update() override {
    // Close comes before the count, so the next line still writes to the view after it has closed
    // itself; the object has to outlive its own Update.
    if (CloseInUpdate) Close();
    ++Updates;
  }

  // Binds the model's values to the controls. A view opened without a model has no "bind" in its
  // list.
  void OnVmChange() override {
    auto& vm = Vm<NoteVM>();
    vm.Heard = Heard;
    Heard->push_back("bind");
    // BindData also passes on the value it finds. With a model whose Finished is already true, the
    // view closes right here, while the two binds below are still to come.
    Binding.BindData(vm.Finished, [this](bool finished) {
      if (finished) Close();
      Text->SetText("still safe to touch");
    });
    Binding.Bind(Text, vm.Count);
    // The handler holds the model by plain reference and uses both the view and the model after
    // Close, so the two must stay alive until it returns.
    Binding.BindCommand(Dismiss, [this, &vm] {
      Close();
      vm.Count.SetValue(Updates);
    });
  }

  Handle<Label> Text;
  Handle<Button> Dismiss;
  std::shared_ptr<Steps> Heard = std::make_shared<Steps>();
  std::function<void()> WhenHidden;
  int Updates = 0;
  bool CloseInUpdate = false;
};

// Makes a distinct window type for each pair of level and singleness, all on Note's template. The
// word "template" before Base is required because the builder's type depends on the parameters.
template <UILevel Level, bool Single = true>
struct Layered : Note {
  static void Describe(TypeBuilder<Layered>& type) { type.template Base<Note>().Attribute(UIAttribute("Note")); }
  UILevel GetUILevel() const override { return Level; }
  bool IsSingle() const override { return Single; }
};

class Views : public ViewFixture {
 protected:
  // The app belongs to the fixture below and is already running here, so the resource can be
  // written before a test body opens a Note.
  Views() {
    app.WriteResource("Note.json", R"({"rect": {}, "children": [
        {"name": "Bg", "rect": {"SizeDelta": 400}, "components": {"Button": {}}, "children": [
          {"name": "Text", "rect": {}, "components": {"Label": {"Text": "wired"}}}]}]})");
    Ui().CheckType(TypeOf<Note>());
  }

  // A larger index is nearer the front. It needs a view whose scene object still exists.
  static int PlaceOf(const std::shared_ptr<View>& view) { return view->Go()->GetTransform()->SiblingIndex(); }
};

// Setting the model to null and back adds no second "bind", and Destroy after Close repeats
// neither "hide" nor "model".
TEST_F(Views, AWindowGoesThroughItsHooksInOrder) {
  const auto vm = std::make_shared<NoteVM>();
  const auto opening = Ui().OpenAsync<Note>(vm);
  // The completion callback already finds the window through Get, and its entry falls after
  // "show".
  opening->Callbackable().OnCallback([](auto&) { Ui().Get<Note>()->Heard->push_back("caller"); });
  Finish(opening);
  const auto note = Ui().Get<Note>();
  EXPECT_EQ(note->Go()->Name(), "Note");
  EXPECT_EQ(opening->Progress(), 1);
  note->SetVm(nullptr);
  note->SetVm(vm);
  note->Close();
  note->Destroy();
  EXPECT_THAT(*note->Heard, ElementsAre("start wired", "bind", "show", "caller", "hide", "model"));
  EXPECT_EQ(Ui().Get<Note>(), nullptr);

  const int updates = note->Updates;
  app.Step(2);
  EXPECT_FALSE(note->Go());
  EXPECT_EQ(note->Updates, updates);
  // The test still holds the old view, so the new one cannot get the same address by chance.
  EXPECT_NE(Open<Note>(), note);
}

TEST_F(Views, AnOpenWhoseTemplateIsLoadedCompletesWithinTheCall) {
  const auto first = Ui().OpenAsync<Note>();
  EXPECT_FALSE(first->IsDone());
  Finish(first)->Close();
  const auto vm = std::make_shared<NoteVM>();
  const auto again = Ui().OpenAsync<Note>(vm);
  // No frame is stepped after the second OpenAsync. The check is an ASSERT because the lines below
  // use the result as a finished view.
  ASSERT_TRUE(again->IsDone());
  const auto note = std::static_pointer_cast<Note>(again->Result());
  EXPECT_EQ(Ui().Get<Note>(), note);
  EXPECT_EQ(note->GetViewModel(), vm);
  EXPECT_EQ(note->Go()->GetTransform()->Parent(), Ui().Canvas()->GetTransform());
  EXPECT_THAT(*note->Heard, ElementsAre("start wired", "bind", "show"));
  EXPECT_TRUE(Ui().CreateView<Note>()->IsDone());
}

TEST_F(Views, APreloadReadsTheTemplateSoThatTheOpenCompletesWithinTheCall) {
  // Derives from Note but has no UIAttribute of its own, and Note's does not count for it: the
  // preload throws at once.
  struct Unmarked : Note {};
  EXPECT_THROW(Ui().Preload<Unmarked>(), ArgumentError);

  Ui().Preload<Note>();
  Ui().Preload<Note>();
  // Waits for the reading to end without opening anything. The template is then in memory, yet
  // there is neither a scene object nor a view.
  ASSERT_TRUE(app.StepUntil([] { return !Application::Get().IsBusy(); }));
  EXPECT_FALSE(Scene::Get().Find("Note"));
  EXPECT_FALSE(Ui().Get<Note>());
  const auto opening = Ui().OpenAsync<Note>();
  ASSERT_TRUE(opening->IsDone());
  EXPECT_EQ(Ui().Get<Note>(), opening->Result());
}

TEST_F(Views, AHiddenViewUpdatesButIgnoresThePointer) {
  const auto note = Open<Note>(std::make_shared<NoteVM>());
  note->Hide();
  const int updates = note->Updates;
  // Taps the place where the button lies. A tap that got through to Dismiss would close the note
  // and fail the last check. The frames that raise Updates pass inside this call.
  TapAt(app, UiTarget(note->Dismiss).Center());
  EXPECT_GT(note->Updates, updates);
  EXPECT_EQ(note->Go()->GetComponent<CanvasGroup>()->Alpha(), 0);
  EXPECT_FALSE(note->IsEnded());
}

TEST_F(Views, AViewThatClosesItselfOutlivesTheCallAndIsThenFreed) {
  const std::function<void(Note&)> ways[] = {
      [&](Note& note) { Tap(app, note.Dismiss); },
      [](Note& note) { note.Vm<NoteVM>().Finished.SetValue(true); },
      [](Note& note) { note.CloseInUpdate = true; },
      [](Note& note) {
        // The model is finished before it is bound, so the view closes in the middle of SetVm. The
        // Count bind that follows in OnVmChange must then leave no listener on the model.
        const auto finished = std::make_shared<NoteVM>();
        finished->Finished.SetValue(true);
        note.SetVm(finished);
        EXPECT_TRUE(finished->Count.Share()->Changed.IsEmpty());
      },
  };
  // One full round before the count, so that whatever a first open creates for good is part of the
  // baseline.
  Open<Note>()->Close();
  app.Step();
  const auto objects = Scene::Get().ObjectCount();
  for (const auto& close : ways) {
    // The test keeps just a weak pointer and a plain reference, so it does not itself prolong the
    // life of the view it watches.
    const std::weak_ptr note = Open<Note>(std::make_shared<NoteVM>());
    Note& open = *note.lock();
    close(open);
    // CloseInUpdate takes effect when a frame runs Update, so that way has not even closed the
    // view before this step.
    app.Step(2);
    EXPECT_TRUE(note.expired());
    EXPECT_EQ(Scene::Get().ObjectCount(), objects);
  }
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Views, AViewOnABorrowedObjectLivesAsLongAsThatObject) {
  const auto object = app.Instantiate("Note");
  const auto vm = std::make_shared<NoteVM>();
  auto note = std::make_shared<Note>();
  note->SetGameObject(object);
  note->SetVm(vm);
  // Drops the test's own pointer. From here the scene object is what keeps the view alive, and the
  // 3 still reaches the label.
  const std::weak_ptr watched = std::exchange(note, nullptr);
  vm->Count.SetValue(3);
  EXPECT_THAT(TextsIn(object), ElementsAre("3"));
  DestroyImmediate(object);
  // The model outlives the view here. If the bind had stayed behind, this change would go to a
  // destroyed label.
  EXPECT_NO_THROW(vm->Count.SetValue(4));
  app.Step();
  EXPECT_TRUE(watched.expired());
}

TEST_F(Views, WiringReportsAMissingChildAndGoesOn) {
  // Missing names a path that does not exist and is logged with two entries. Lacking names an
  // object without a Label and stays null without an entry. An empty path stands for the view's
  // own object.
  struct Patchy : View {
    static void Describe(TypeBuilder<Patchy>& type) {
      type.Base<View>()
          .Field("Missing", &Patchy::Missing, TransformPath("Bg/Nope"))
          .Field("Lacking", &Patchy::Lacking, TransformPath("Bg"))
          .Field("Root", &Patchy::Root, TransformPath())
          .Field("Place", &Patchy::Place, TransformPath("Bg"))
          .Field("Clicks", &Patchy::Clicks, TransformPath("Bg"))
          .Field("Derived", &Patchy::Derived, TransformPath("Custom"));
    }
    void OnVmChange() override {}
    Handle<Label> Missing, Lacking;
    Handle<SceneObject> Root;
    Handle<Transform> Place;
    Handle<Button> Clicks, Derived;
  };
  app.WriteResource("Patchy.json", R"({"rect": {}, "children": [
      {"name": "Bg", "rect": {}, "components": {"Button": {}}},
      {"name": "Custom", "rect": {}, "components": {"CustomButton": {}}}]})");
  const auto view = NewView(TypeOf<Patchy>());
  view->SetGameObject(app.Instantiate("Patchy"));
  const auto& patchy = static_cast<Patchy&>(*view);
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("Missing"), "Bg/Nope not found"));
  EXPECT_FALSE(patchy.Missing || patchy.Lacking);
  EXPECT_TRUE(patchy.Clicks && patchy.Derived);  // a derived button too
  EXPECT_EQ(patchy.Root, view->Go());
  EXPECT_EQ(patchy.Place->Name(), "Bg");
}

TEST_F(Views, ASingleViewIsBuiltOnceAndKeepsItsModel) {
  const auto vm = std::make_shared<NoteVM>();
  const auto first = Ui().OpenAsync<Note>(vm);
  // Nothing is open yet, and this does not call off the load: the first open still delivers a live
  // window. CloseOnceOpen is the call that reaches a window still loading.
  Ui().Close<Note>();
  const auto whileLoading = Ui().OpenAsync<Note>(std::make_shared<NoteVM>());
  const auto note = Finish(first);
  note->Hide();
  // Opening a hidden single view shows it again, so its alpha is back at 1. The model passed here
  // is dropped in favour of the first one.
  const auto whileOpen = Ui().OpenAsync<Note>(std::make_shared<NoteVM>());
  EXPECT_EQ(whileLoading->Result(), note);
  EXPECT_EQ(whileOpen->Result(), note);
  EXPECT_EQ(note->GetViewModel(), vm);
  EXPECT_EQ(note->Go()->GetComponent<CanvasGroup>()->Alpha(), 1);
  EXPECT_EQ(note->Go()->GetTransform()->Parent()->ChildCount(), 1);

  note->Destroy();
  EXPECT_FALSE(Open<Note>()->IsEnded());
}

TEST_F(Views, ClosingAViewThatIsStillLoadingSparesTheNextOpen) {
  const auto unwanted = Ui().OpenAsync<Note>(std::make_shared<NoteVM>());
  // Concerns the open already under way. The one requested after it gets its own view and its own
  // model.
  Ui().CloseOnceOpen<Note>();
  const auto vm = std::make_shared<NoteVM>();
  const auto wanted = Ui().OpenAsync<Note>(vm);
  ViewResult again;
  // The variable stays empty until this callback has run, so it may be read only after the
  // unwanted open has completed. That open still yields a view, but one without a scene object.
  unwanted->Callbackable().OnCallback([&](auto&) { again = Ui().OpenAsync<Note>(); });
  const auto note = Finish(wanted);
  EXPECT_FALSE(unwanted->Result()->Go());
  EXPECT_EQ(Ui().Get<Note>(), note);
  EXPECT_EQ(note->GetViewModel(), vm);
  EXPECT_EQ(Finish(again), note);
}

TEST_F(Views, OnlySingleViewsOfAHigherLevelStayInFront) {
  const auto guide = Open<Layered<UILevel::Guide>>();
  const auto pop = Open<Layered<UILevel::Pop>>();
  const auto common = Open<Note>();
  const auto loose = Open<Layered<UILevel::Common, false>>();
  // Reads the indices anew at each call, in the order common, loose, pop, guide.
  const auto places = [&] { return std::vector{PlaceOf(common), PlaceOf(loose), PlaceOf(pop), PlaceOf(guide)}; };
  EXPECT_THAT(places(), ElementsAre(0, 1, 2, 3));
  // Opening the single Note again moves it past the loose window on its own level, from 0 to 1,
  // but not past pop at 2 or guide at 3.
  Open<Note>();
  EXPECT_THAT(places(), ElementsAre(1, 0, 2, 3));

  const auto top = Open<Layered<UILevel::FullScreen, false>>();
  top->Close();
  Open<Layered<UILevel::Guide>>();
  EXPECT_EQ(PlaceOf(top), 3);
  EXPECT_EQ(PlaceOf(guide), 4);
}

TEST_F(Views, AnOpenThatFailsSaysWhyAndLeavesNothingBehind) {
  struct Lost : Note {
    static void Describe(TypeBuilder<Lost>& type) { type.Base<Note>().Attribute(UIAttribute("Nowhere")); }
  };
  struct Unmarked : Note {};
  struct OtherVM : ViewModel {};
  Ui().CheckType(TypeOf<Lost>());
  Ui().CheckType(TypeOf<Unmarked>());
  // Three ways to fail: a template that does not exist, a type without an attribute of its own,
  // and a model of the wrong type. Each completes with a null view and carries its reason in the
  // exception.
  const std::pair<ViewResult, const char*> cases[] = {
      {Ui().OpenAsync<Lost>(), "FileNotFoundError: Nowhere"},
      {Ui().OpenAsync<Unmarked>(), "Unmarked"},
      {Ui().OpenAsync<Note>(std::make_shared<OtherVM>()), "NullReferenceError"},
  };
  for (const auto& [result, reason] : cases) {
    EXPECT_EQ(Finish(result), nullptr);
    EXPECT_THAT(ErrorText(result->Exception()), HasSubstr(reason));
  }
  EXPECT_EQ(app.Log.Count("Not found the window path = \"Nowhere\"."), 1);
  EXPECT_FALSE(Scene::Get().Find("Note"));
  // The failed open of the same type must not count as an open or loading window.
  EXPECT_NE(Open<Note>(), nullptr);
}

TEST_F(Views, SubViewsStartHiddenAndEndWithTheirOwner) {
  const auto owner = Open<Note>();
  const auto first = Finish(owner->AddSubView<Note>());
  const auto second = Finish(Ui().CreateView<Note>());
  // Adopts a view that was created on its own. Of the two sub views of this type, GetSubView
  // returns the one added first.
  owner->AddSubView(second);
  EXPECT_EQ(owner->GetSubView<Note>(), first);
  EXPECT_EQ(first->Go()->GetTransform()->Parent(), owner->Go()->GetTransform());
  EXPECT_EQ(first->Go()->GetComponent<CanvasGroup>()->Alpha(), 0);

  const auto late = owner->AddSubView<Note>();
  owner->Close();
  // There is no "show", since a sub view starts hidden, and no "bind", since it has no model. The
  // end of its owner still brings "hide".
  EXPECT_THAT(*second->Heard, ElementsAre("start wired", "hide"));
  EXPECT_FALSE(Finish(late)->Go());

  const auto borrower = Open<Note>();
  const auto part = Finish(borrower->AddSubView<Note>());
  // Detach leaves the borrower its scene object but still ends its sub views.
  borrower->Detach();
  app.Step();
  EXPECT_TRUE(borrower->Go());
  EXPECT_FALSE(part->Go());
}

TEST_F(Views, DestroyingReleasesTheAssetsAndEndsTheSubViewsBeforeTheBinds) {
  app.WriteResource("Extra.json", R"({"rect": {}})");
  const auto vm = std::make_shared<NoteVM>();
  const auto owner = Open<Note>(vm);
  // Held weakly, so that the asset can expire as soon as the owner lets go of it.
  const std::weak_ptr asset = owner->GetRes()->LoadAsset<Template>("Extra");
  const auto part = std::static_pointer_cast<Note>(Finish(owner->AddSubView<Note>()));
  const auto bound = [&] { return !vm->Count.Share()->Changed.IsEmpty(); };
  std::vector<bool> seenByThePart;
  // Captures locals by reference, which is fine because it runs within the Close below. It finds
  // the asset already gone and the owner's bind to Count still in place.
  part->WhenHidden = [&] { seenByThePart = {asset.expired(), bound()}; };
  owner->Close();
  EXPECT_THAT(seenByThePart, ElementsAre(true, true));
  EXPECT_FALSE(bound());
  EXPECT_EQ(owner->Heard->back(), "model");
}

TEST_F(Views, ASubViewsModelThatFailsAtTheEndDoesNotKeepTheWindowOpen) {
  // Derives from NoteVM so that Note can bind it. Its error ends up in the log instead of reaching
  // the caller of Close, and the owner's object still goes.
  struct FailingVM : NoteVM {
    void OnViewDestroy() override { throw Error("last words"); }
  };
  const auto owner = Open<Note>();
  Finish(owner->AddSubView<Note>(std::make_shared<FailingVM>()));
  owner->Close();
  app.Step();
  EXPECT_FALSE(owner->Go());
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("last words")));
}

}  // namespace
}  // namespace pulselane
