// The file choosers of both programs, and the chooser's rules apart from its drawing.
//
// OpenFileDialog and SaveFileDialog show a modal chooser in the main window that lists
// the folders and the files matching "*.<extension>" (letter case aside) of one folder,
// starting in the working directory. path receives the chosen file's absolute path, or
// the empty string when the user cancels or no chooser can be shown; it never receives
// more than capacity characters with the terminating zero. A name typed without an
// extension gets ".<extension>". The open chooser accepts only existing files in existing
// folders; the save chooser needs an existing folder and asks before replacing a file.
// extension and description are Windows-1250; the path holds the file system's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

bool OpenFileDialog(char* path, int capacity, const char* extension, const char* description);
bool SaveFileDialog(char* path, int capacity, const char* extension, const char* description);
// The folder the next chooser for files of this extension starts in (empty: the working
// directory). Each file chosen makes its folder the next start for its kind, so the
// choosers remember their last folder for the run: levels and bitmaps each their own.
void SetChooserFolder(const std::string& extension, const std::string& folder);
std::string ChooserFolder(const std::string& extension);

enum FILECHOOSERMODE { CHOOSE_OPEN, CHOOSE_SAVE };

struct CHOOSERENTRY {
  std::string name;
  bool folder;
};

enum CHOOSEROUTCOME {
  CHOOSER_NOTHING,           // nothing to do (no name, nothing selected)
  CHOOSER_NAVIGATED,         // the name or selection was a folder, which is now shown
  CHOOSER_ACCEPTED,          // path is the answer
  CHOOSER_REFUSED,           // message says why
  CHOOSER_CONFIRMOVERWRITE,  // path exists; the user must agree to replace it
};

struct CHOOSERRESULT {
  CHOOSEROUTCOME outcome = CHOOSER_NOTHING;
  std::string path;
  std::string message;  // UTF-8, for the chooser's own box
};

class FILECHOOSER {
 public:
  // extension without the full stop; capacity as for the dialogs (0: no limit).
  FILECHOOSER(FILECHOOSERMODE mode, std::string extension, size_t capacity,
              const std::string& startDirectory);

  FILECHOOSERMODE Mode() const { return mode_; }
  const std::string& Directory() const { return directory_; }
  // ".." (except at the root), then folders, then matching files, each sorted by name
  // without regard to letter case; hidden entries (leading full stop) are left out.
  const std::vector<CHOOSERENTRY>& Entries() const { return entries_; }
  int Selected() const { return selected_; }
  bool MatchesFilter(const std::string& fileName) const;

  // The name field, as typed.
  std::string name;

  void Refresh();
  // Relative paths go from the folder shown. False (nothing changes) if it is no folder.
  bool ChangeDirectory(const std::string& folder);
  // Selecting a file puts its name in the name field; selecting a folder clears it.
  void Select(int index);
  void MoveSelection(int delta);
  // A double click: a folder is entered, a file accepted.
  CHOOSERRESULT Activate(int index);
  // The name field (or, when it is empty, the selected folder) under the open or save rules.
  CHOOSERRESULT Accept();

 private:
  FILECHOOSERMODE mode_;
  std::string extension_;
  size_t capacity_;
  std::string directory_;
  std::vector<CHOOSERENTRY> entries_;
  int selected_ = -1;
};
