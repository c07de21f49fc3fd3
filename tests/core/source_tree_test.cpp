// The layout of the source tree: each folder includes only the folders
// before it, and no module (a header with its source file) reaches itself
// through its includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders in the order of their dependencies.
const std::vector<std::string> Folders = {"core",   "platform", "ui",      "analysis",
                                          "optics", "photos",   "panels",  "files",
                                          "screens", "app",     "tools"};

int rank_of(const std::string& folder) {
  auto at = std::find(Folders.begin(), Folders.end(), folder);
  return at == Folders.end() ? -1 : static_cast<int>(at - Folders.begin());
}

// A module: a source path without its extension ("ui/box").
std::string module_of(const std::string& path) { return path.substr(0, path.rfind('.')); }

std::string folder_of(const std::string& path) { return path.substr(0, path.find('/')); }

// The project headers that a file includes with quotes ("ui/box.h").
std::vector<std::string> includes_of(const fs::path& file) {
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, 10, "#include \"") != 0) continue;
    std::size_t start = at + 10, end = line.find('"', start);
    if (end != std::string::npos) found.push_back(line.substr(start, end - start));
  }
  return found;
}

// Every module of the folders with the modules its files include.
std::map<std::string, std::set<std::string>> module_graph(std::vector<std::string>* wrong) {
  std::map<std::string, std::set<std::string>> graph;
  const fs::path root = VELMAR_SOURCE_DIR;
  for (const std::string& folder : Folders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
      std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::string path = fs::relative(e.path(), root).generic_string();
      std::set<std::string>& uses = graph[module_of(path)];
      for (const std::string& inc : includes_of(e.path())) {
        int theirs = rank_of(folder_of(inc));
        // A header of the source tree outside the library's folders (the
        // tests' helpers, the fuzz targets) is as wrong as one above.
        bool outside = theirs < 0 && inc.find('/') != std::string::npos && fs::exists(root / inc);
        if (theirs > rank_of(folder) || outside)
          wrong->push_back(path + " includes " + inc);
        if (theirs >= 0 && module_of(inc) != module_of(path)) uses.insert(module_of(inc));
      }
    }
  }
  return graph;
}

// A cycle through `from`, as "a -> b -> a", or empty.
std::string cycle_from(const std::map<std::string, std::set<std::string>>& graph, const std::string& from) {
  std::vector<std::string> path{from};
  std::set<std::string> seen;
  std::vector<std::set<std::string>::const_iterator> next;
  auto uses = [&](const std::string& m) -> const std::set<std::string>& {
    static const std::set<std::string> none;
    auto at = graph.find(m);
    return at == graph.end() ? none : at->second;
  };
  next.push_back(uses(from).begin());
  while (!path.empty()) {
    const std::set<std::string>& out = uses(path.back());
    if (next.back() == out.end()) {
      path.pop_back();
      next.pop_back();
      continue;
    }
    std::string m = *next.back()++;
    if (m == from) {
      std::string text;
      for (const std::string& p : path) text += p + " -> ";
      return text + from;
    }
    if (!seen.insert(m).second) continue;
    path.push_back(m);
    next.push_back(uses(m).begin());
  }
  return "";
}

TEST(SourceTree, EachFolderIncludesOnlyTheFoldersBeforeIt) {
  std::vector<std::string> wrong;
  module_graph(&wrong);
  EXPECT_TRUE(wrong.empty()) << "includes against the order " << ::testing::PrintToString(Folders) << ":\n"
                             << ::testing::PrintToString(wrong);
}

TEST(SourceTree, NoModuleIncludesItselfThroughOthers) {
  std::vector<std::string> wrong;
  auto graph = module_graph(&wrong);
  ASSERT_GT(graph.size(), 50u) << "the tree was not found at " VELMAR_SOURCE_DIR;
  // Each cycle once, by the first of its modules.
  std::vector<std::string> cycles;
  std::set<std::string> in_a_cycle;
  for (const auto& [module, uses] : graph) {
    if (in_a_cycle.count(module)) continue;
    std::string cycle = cycle_from(graph, module);
    if (cycle.empty()) continue;
    cycles.push_back(cycle);
    for (const auto& [other, _] : graph)
      if (cycle.find(other + " ") != std::string::npos) in_a_cycle.insert(other);
  }
  EXPECT_TRUE(cycles.empty()) << "include cycles:\n" << ::testing::PrintToString(cycles);
}

}  // namespace
