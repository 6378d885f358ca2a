// The IDE's plug-in interfaces, as far as a wizard library uses them: the
// services object handed to the library entry, the wizard, module and gallery
// services, and the wizard, creator and file interfaces a plug-in implements.
#pragma once

#include "Interfaces.h"
#include "Resources.h"

#include <cstdint>
#include <string>

namespace ToolsAPI {

// Days since 1899-12-30; -1 stands for "no date".
using TDateTime = double;

enum TWizardStateItem : std::uint8_t { wsEnabled = 0, wsChecked = 1 };
// A set of TWizardStateItem: bit (1 << item).
using TWizardState = std::uint8_t;
constexpr TWizardState WizardStateBit(TWizardStateItem AItem) {
  return static_cast<TWizardState>(1u << AItem);
}

class IBorlandIDEServices : public virtual IInterface {
 public:
  static constexpr TGUID IID{0xa5461e74, 0x5947, 0x417c, {0xa9, 0x4b, 0xaa, 0xe4, 0x34, 0x61, 0x9c, 0xb2}};

 protected:
  ~IBorlandIDEServices() = default;
};

// Interfaces that only travel between the IDE and a plug-in here: no method
// of theirs is called.
class IOTAProject : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x34d71c14, 0x6470, 0x478b, {0xbb, 0xe4, 0xfc, 0x29, 0xfa, 0x16, 0x44, 0xc8}};

 protected:
  ~IOTAProject() = default;
};

class IOTAModule : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x865ac0f3, 0x73e4, 0x4a8f, {0x9f, 0xe1, 0x2c, 0x9e, 0xe8, 0x6b, 0xe8, 0x39}};

 protected:
  ~IOTAModule() = default;
};

class IOTAFormEditor : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x1771f853, 0xf33f, 0x4bfc, {0x85, 0xb8, 0x65, 0x6d, 0x50, 0xc9, 0x6b, 0x04}};

 protected:
  ~IOTAFormEditor() = default;
};

class IOTAGalleryCategory : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x7cd2fee7, 0x2b5b, 0x4720, {0xbc, 0x1b, 0xe2, 0x3b, 0xf7, 0xec, 0xff, 0xd4}};
  virtual std::string GetIDString() = 0;
  virtual std::string GetDisplayName() = 0;

 protected:
  ~IOTAGalleryCategory() = default;
};

// ---- what a plug-in implements ---------------------------------------------------

class IOTANotifier : public virtual IInterface {
 public:
  static constexpr TGUID IID{0xd2968f08, 0x0ee6, 0x4509, {0x9f, 0x15, 0x31, 0xac, 0x10, 0x59, 0x77, 0x97}};
  virtual void AfterSave() = 0;
  virtual void BeforeSave() = 0;
  virtual void Destroyed() = 0;
  virtual void Modified() = 0;

 protected:
  ~IOTANotifier() = default;
};

class IOTAWizard : public virtual IOTANotifier {
 public:
  static constexpr TGUID IID{0x6fcf7890, 0xa4c9, 0x4e06, {0x81, 0x42, 0x5b, 0xa8, 0xb1, 0xdc, 0xc5, 0xc7}};
  virtual std::string GetIDString() = 0;
  virtual std::string GetName() = 0;
  virtual TWizardState GetState() = 0;
  virtual void Execute() = 0;

 protected:
  ~IOTAWizard() = default;
};

class IOTARepositoryWizard : public virtual IOTAWizard {
 public:
  static constexpr TGUID IID{0x89da81ad, 0x0f34, 0x4090, {0xb8, 0xd4, 0x05, 0x0d, 0x80, 0x58, 0x04, 0xbb}};
  virtual std::string GetAuthor() = 0;
  virtual std::string GetComment() = 0;
  virtual std::string GetPage() = 0;
  virtual HICON GetGlyph() = 0;

 protected:
  ~IOTARepositoryWizard() = default;
};

class IOTARepositoryWizard80 : public virtual IOTARepositoryWizard {
 public:
  static constexpr TGUID IID{0xa0dc55ff, 0xac7e, 0x470e, {0xb0, 0x91, 0xaa, 0xdd, 0xce, 0x79, 0x5c, 0x58}};
  virtual std::string GetDesigner() = 0;
  virtual TInterfacePtr<IOTAGalleryCategory> GetGalleryCategory() = 0;
  virtual std::string GetPersonality() = 0;

 protected:
  ~IOTARepositoryWizard80() = default;
};

class IOTAProjectWizard : public virtual IOTARepositoryWizard {
 public:
  static constexpr TGUID IID{0xee33cbf2, 0x8534, 0x433e, {0xab, 0xca, 0x6a, 0x4c, 0x6e, 0x46, 0x24, 0xeb}};

 protected:
  ~IOTAProjectWizard() = default;
};

class IOTAProjectWizard100 : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x04edc5b8, 0x116b, 0x4931, {0xa9, 0xc2, 0x10, 0xd3, 0x28, 0xf0, 0x8e, 0xcc}};
  virtual bool IsVisible(const TInterfacePtr<IOTAProject>& Project) = 0;

 protected:
  ~IOTAProjectWizard100() = default;
};

class IOTAFile : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x00c6a3d5, 0x4ae1, 0x439f, {0xac, 0x41, 0xe8, 0xbd, 0xd8, 0x4c, 0x3a, 0x4c}};
  virtual std::string GetSource() = 0;
  virtual TDateTime GetAge() = 0;

 protected:
  ~IOTAFile() = default;
};

class IOTACreator : public virtual IInterface {
 public:
  static constexpr TGUID IID{0xfb7f187a, 0x30a7, 0x47bf, {0xbc, 0xde, 0x91, 0xf7, 0xaf, 0x35, 0xe6, 0xc2}};
  virtual std::string GetCreatorType() = 0;
  virtual bool GetExisting() = 0;
  virtual std::string GetFileSystem() = 0;
  virtual TInterfacePtr<IOTAModule> GetOwner() = 0;
  virtual bool GetUnnamed() = 0;

 protected:
  ~IOTACreator() = default;
};

class IOTAModuleCreator : public virtual IOTACreator {
 public:
  static constexpr TGUID IID{0x124c9500, 0x4ee2, 0x4c8b, {0x85, 0xb5, 0x36, 0x49, 0x19, 0xb3, 0x8f, 0x84}};
  virtual std::string GetAncestorName() = 0;
  virtual std::string GetImplFileName() = 0;
  virtual std::string GetIntfFileName() = 0;
  virtual std::string GetFormName() = 0;
  virtual bool GetMainForm() = 0;
  virtual bool GetShowForm() = 0;
  virtual bool GetShowSource() = 0;
  virtual TInterfacePtr<IOTAFile> NewFormFile(const std::string& FormIdent,
                                              const std::string& AncestorIdent) = 0;
  virtual TInterfacePtr<IOTAFile> NewImplSource(const std::string& ModuleIdent,
                                                const std::string& FormIdent,
                                                const std::string& AncestorIdent) = 0;
  virtual TInterfacePtr<IOTAFile> NewIntfSource(const std::string& ModuleIdent,
                                                const std::string& FormIdent,
                                                const std::string& AncestorIdent) = 0;
  virtual void FormCreated(const TInterfacePtr<IOTAFormEditor>& FormEditor) = 0;

 protected:
  ~IOTAModuleCreator() = default;
};

// The creator type of a plain unit.
inline constexpr const char* sUnit = "Unit";

// ---- the IDE's services, reached from IBorlandIDEServices -----------------------

class IOTAWizardServices : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x24e4d360, 0xad55, 0x4229, {0x89, 0x8c, 0x43, 0xbe, 0xbb, 0xbf, 0x58, 0xd9}};
  // Returns the index by which RemoveWizard takes the wizard away again, or
  // -1 when the wizard was not added.
  virtual int AddWizard(const TInterfacePtr<IOTAWizard>& AWizard) = 0;
  virtual void RemoveWizard(int Index) = 0;

 protected:
  ~IOTAWizardServices() = default;
};

class IOTAModuleServices : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x89a9b897, 0xc7af, 0x48c2, {0xa6, 0xb4, 0xcf, 0x50, 0xa8, 0x08, 0x93, 0xa6}};
  // Builds a new module from what the creator answers and opens it.
  virtual void CreateModule(const TInterfacePtr<IOTACreator>& Creator) = 0;

 protected:
  ~IOTAModuleServices() = default;
};

class IOTAMessageServices : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x3e1c0f9a, 0x5b7d, 0x4e21, {0x9c, 0x40, 0x6a, 0x2f, 0x81, 0xd3, 0x57, 0xb6}};
  // Adds a line to the IDE's messages.
  virtual void AddTitleMessage(const std::string& MessageStr) = 0;
  // Adds a line that points into a file: the IDE lists the file, line and
  // column beside the text, after the prefix ("warning", "error", ...).
  virtual void AddToolMessage(const std::string& FileName, const std::string& MessageStr,
                              const std::string& PrefixStr, int LineNumber, int ColumnNumber) = 0;

 protected:
  ~IOTAMessageServices() = default;
};

class IOTAGalleryCategoryManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{0x96e570b2, 0xae41, 0x46a2, {0x84, 0xf3, 0x87, 0xd2, 0x70, 0x72, 0x47, 0x45}};
  // The category with this identifier, or none.
  virtual TInterfacePtr<IOTAGalleryCategory> FindCategory(const std::string& IDString) = 0;

 protected:
  ~IOTAGalleryCategoryManager() = default;
};

// ---- base class of notifiers and wizards ------------------------------------------

class TNotifierObject : public TInterfacedObject, public virtual IOTANotifier {
 public:
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}
};

// ---- the library entry ------------------------------------------------------------

// Further wizards a library may register; handed to the entry.
using TWizardRegisterProc = bool (*)(IOTAWizard* Wizard);
// Called by the IDE just before it unloads the library.
using TWizardTerminateProc = void (*)();
// The exported entry of a wizard library: the IDE calls it once after loading.
using TWizardInitProc = bool (*)(IBorlandIDEServices* BorlandIDEServices,
                                 TWizardRegisterProc RegisterProc,
                                 TWizardTerminateProc* Terminate);
inline constexpr const char* WizardEntryPoint = "INITWIZARD0001";

}  // namespace ToolsAPI
