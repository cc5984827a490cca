// The content builder: turns the sources in content/ into the files that the game reads.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "base/bundles/BundlePacker.h"
#include "tools/content/score/ScoreReader.h"
#include "tools/content/song/Catalogue.h"
#include "tools/content/synth/Mixdown.h"
#include "tools/content/synth/SoundFile.h"

namespace pulselane {
namespace {

/// What the command line gives; each command uses its share.
struct Arguments {
  std::filesystem::path Source;
  std::filesystem::path Out;
  std::vector<std::filesystem::path> Songs;
  std::string BaseUrl;
  std::string Manifest = "main";
  std::string Version = "1";
};

CLI::App& AddCommand(CLI::App& app, Arguments& arguments, const char* name, const char* purpose, const char* out) {
  CLI::App& command = *app.add_subcommand(name, purpose);
  command.add_option("--out", arguments.Out, out)->required();
  return command;
}

void AddScoreCommands(CLI::App& app, Arguments& arguments) {
  CLI::App& song = AddCommand(app, arguments, "song", "Build a song's audio, chart and cover", "The song's folder");
  song.callback([&] { BuildSong(ReadScore(arguments.Source), arguments.Out); });

  CLI::App& sound = AddCommand(app, arguments, "sound", "Render a score's audio alone", "An .mp3 or .wav file");
  sound.callback([&] { WriteSoundFile(arguments.Out, MixDown(ReadScore(arguments.Source))); });

  for (CLI::App* command : {&song, &sound}) {
    command->add_option("score", arguments.Source, "The score")->required()->check(CLI::ExistingFile);
  }
}

void AddCatalogueCommands(CLI::App& app, Arguments& arguments) {
  const auto isWebAddress = [](const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://") ? "" : "it must start with http:// or https://";
  };
  CLI::App& catalogue =
      AddCommand(app, arguments, "catalogue", "Write the catalogue for a static web server", "The folder to serve");
  catalogue.add_option("--base-url", arguments.BaseUrl, "Where it will be served")->required()->check(isWebAddress);
  catalogue.callback([&] { Catalogue(arguments.Songs).Publish(arguments.Out, arguments.BaseUrl); });

  CLI::App& ship = AddCommand(app, arguments, "ship", "Write the shipped catalogue and the preinstalled songs",
                              "The streaming-asset folder");
  ship.callback([&] { Catalogue(arguments.Songs).Ship(arguments.Out); });

  for (CLI::App* command : {&catalogue, &ship}) {
    command->add_option("songs", arguments.Songs, "Folders of built songs")->required()->check(CLI::ExistingDirectory);
  }
}

void AddBundleCommand(CLI::App& app, Arguments& arguments) {
  CLI::App& bundle = AddCommand(app, arguments, "bundle", "Pack a resource folder into bundles and their manifest",
                                "The folder to serve, or \"bundles\" in the streaming-asset folder");
  bundle.add_option("resources", arguments.Source, "The resource folder")->required()->check(CLI::ExistingDirectory);
  bundle.add_option("--manifest", arguments.Manifest, "The manifest's name")->capture_default_str();
  bundle.add_option("--version", arguments.Version, "The version that it states")->capture_default_str();
  bundle.callback([&] { PackBundles(arguments.Source, arguments.Out, arguments.Manifest, arguments.Version); });
}

}  // namespace
}  // namespace pulselane

int main(int argc, char** argv) {
  CLI::App app("Builds Pulselane's content from its sources.", "content_builder");
  app.require_subcommand(1);
  pulselane::Arguments arguments;
  pulselane::AddScoreCommands(app, arguments);
  pulselane::AddCatalogueCommands(app, arguments);
  pulselane::AddBundleCommand(app, arguments);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
