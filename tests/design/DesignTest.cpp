#include <dlfcn.h>
#include <link.h>

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/platform/ide/FormText.h"
#include "kalvern/platform/ide/Palette.h"
#include "tests/design/Host.h"

namespace kalvern::test {
namespace {

using namespace testing;

// Keys and clicks go to the window, which hands them to a control as it does a user's.
void Press(QDialog& dialog, Qt::Key key) { QTest::keyClick(dialog.windowHandle(), key); }

/// A tab moves on to the next box, whose text that selects.
void Type(QDialog& dialog, std::string_view keys) {
  for (const char key : keys) QTest::keyClick(dialog.windowHandle(), key);
}

template <class TControl = QWidget>
TControl& Control(QDialog& dialog, const char* name) {
  auto* control = dialog.findChild<TControl*>(name);
  if (!control) throw Exception(std::string("No control ") + name);
  return *control;
}

void Click(QDialog& dialog, const char* name) {
  QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, Control(dialog, name).geometry().center());
}

/// The libraries that the file holding `address` was linked with; those of the program for nullptr.
std::vector<std::string> LinkedWith(const void* address) {
  Dl_info file{};
  if (address && !dladdr(address, &file)) throw Exception("no file holds the address");
  struct TSearch {
    const void* Base;
    bool First = true;
    std::vector<std::string> Needed;
  } search{file.dli_fbase};
  const auto visit = [](dl_phdr_info* info, std::size_t /*size*/, void* data) {
    auto& search = *static_cast<TSearch*>(data);
    const bool wanted = search.Base ? reinterpret_cast<const void*>(info->dlpi_addr) == search.Base : search.First;
    search.First = false;
    if (!wanted) return 0;
    for (const auto& header : std::span(info->dlpi_phdr, info->dlpi_phnum)) {
      if (header.p_type != PT_DYNAMIC) continue;
      const auto* dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
      ElfW(Addr) strings = 0;
      for (const auto* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_STRTAB) strings = entry->d_un.d_ptr;
      }
      if (strings < info->dlpi_addr) strings += info->dlpi_addr;  // where the loader has not relocated it
      for (const auto* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_NEEDED)
          search.Needed.emplace_back(reinterpret_cast<const char*>(strings + entry->d_un.d_val));
      }
    }
    return 1;
  };
  dl_iterate_phdr(visit, &search);
  return search.Needed;
}

class DesignTest : public Test {
 protected:
  TVOVizodBase& Place(std::string_view className) {
    auto& component = *Placed.emplace_back(FindClass(className)->Create(&Host.Form));
    component.Name = className.substr(1);
    return dynamic_cast<TVOVizodBase&>(component);
  }
  std::unique_ptr<TPropertyEditor> Row(TComponent& component, std::string_view name) {
    const auto properties = PublishedProperties(component);
    return GetPropertyEditor(*std::ranges::find(properties, name, &TProperty::Name), component, Host);
  }
  void ByVerb(TComponent& component, const std::function<void(QDialog&)>& use) {
    Host.InDialog([&] { GetComponentEditor(component, Host)->ExecuteVerb(0); }, use);
  }

  THost Host;
  TFormComponents Placed;
};

// An IDE knows the two libraries by their files alone: neither its program nor its designer is linked with them.
TEST(DesignHost, IsLinkedWithNeitherLibrary) {
  EXPECT_THAT(LinkedWith(nullptr), AllOf(Contains(StartsWith("libc.")), Each(Not(StartsWith("libKalvern")))));
  EXPECT_THAT(LinkedWith(reinterpret_cast<const void*>(&LinkedWith)),
              AllOf(Contains(StartsWith("libQt6Widgets")), Each(Not(StartsWith("libKalvern")))));
}

TEST_F(DesignTest, LoadingAnnouncesThePlugIn) {
  EXPECT_EQ(Host.Description, "Brivek IntraWeb Veltrix design time support");
  ASSERT_THAT(Host.SplashEntries,
              ElementsAre(Pair("Brivek Veltrix for Test Studio 1 2.3.3.0", FieldsAre(48, 48, SizeIs(48 * 48)))));
  EXPECT_THAT(
      FindBitmap("BRIVEKSPLASH"),
      Pointee(Field(&TBitmap::Pixels, AllOf(Host.SplashEntries[0].second.Pixels, testing::Contains(0xFFFFFFFF)))));
}

TEST_F(DesignTest, EveryServiceIsConfiguredInThreeWaysAndLoadedAgain) {
  ASSERT_EQ(Palette().size(), 23);
  for (const auto& entry : std::span(Palette()).subspan(1)) {
    SCOPED_TRACE(entry.ClassName);
    auto& service = Place(entry.ClassName);
    const auto editor = GetComponentEditor(service, Host);
    ASSERT_EQ(editor->GetVerbCount(), 1);
    EXPECT_EQ(editor->GetVerb(0), "App settings");

    ByVerb(service, [&](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle().toStdString(), service.App.Service + " : Cloud application settings");
      const auto& link = Control<QLabel>(dialog, "LURL");
      EXPECT_EQ(link.text().toStdString(), service.App.DevURL);
      EXPECT_TRUE(dialog.rect().contains(QRect(link.pos(), link.sizeHint().expandedTo({1, 1}))));
      Type(dialog, " " + service.Name + " \r");
    });
    Host.InDialog([&] { editor->Edit(); }, [](QDialog& dialog) { Type(dialog, "\t s3cret \t http://h/ \r"); });
    Host.InDialog([&] { Row(service, "App")->Edit(); }, [](QDialog& dialog) { Type(dialog, "\t\t\t100000\r"); });
  }
  EXPECT_EQ(Host.Modifications, 3 * 22);
  EXPECT_THAT(Host.Handlers, IsEmpty());

  const TScratchFolder folder;
  SaveForm(folder.Path("main.form"), Host.Form);
  Placed.clear();
  Placed = LoadForm(folder.Path("main.form"), Host.Form);
  EXPECT_EQ(Placed.size(), 22);
  EXPECT_EQ(FormToText(Host.Form), folder.Read("main.form"));
  for (const auto& component : Placed) {
    const auto& app = dynamic_cast<TVOVizodBase&>(*component).App;
    EXPECT_THAT(std::tie(app.Key(), app.Secret(), app.CallBackURL, app.CallBackPort),
                FieldsAre(component->ClassName().substr(1), "s3cret", " http://h/ ", 100000));
  }
}

TEST_F(DesignTest, OnlyOKStoresButTheDesignerIsAlwaysTold) {
  const std::pair<std::function<void(QDialog&)>, const char*> endings[] = {
      {[](QDialog& dialog) { Press(dialog, Qt::Key_Escape); }, ""},
      {[](QDialog& dialog) { Click(dialog, "Button2"); }, ""},
      {[](QDialog& dialog) { Type(dialog, "\t\t\r"); }, ""},
      {[](QDialog& dialog) { dialog.close(); }, ""},
      {[](QDialog& dialog) { Click(dialog, "Button1"); }, "k3y"},
  };
  for (const auto& ending : endings) {
    auto& app = Place("TKoxQelDropBox").App;
    ByVerb(*Placed.back(), [&](QDialog& dialog) {
      Type(dialog, "k3y\t\t\t-1x2");
      ending.first(dialog);
    });
    EXPECT_EQ(app.Key(), ending.second);
    EXPECT_EQ(app.CallBackPort, *ending.second ? -12 : 8888);
  }
  EXPECT_EQ(Host.Modifications, 5);
}

TEST_F(DesignTest, TheDialogIsLaidOutAndHidesTheSecret) {
  auto& box = Place("TKoxQelBoxNetDrive");
  box.App.SetSecret("s3cret");
  ByVerb(box, [](QDialog& dialog) {
    EXPECT_EQ(dialog.size(), QSize(396, 193));
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    EXPECT_LT((dialog.geometry().center() - dialog.screen()->geometry().center()).manhattanLength(), 10);
    EXPECT_EQ(Control<QLineEdit>(dialog, "EAppSecret").text(), "s3cret");
    EXPECT_FALSE(Control<QLineEdit>(dialog, "EAppSecret").displayText().contains("s"));

    const auto controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* control : controls) {
      SCOPED_TRACE(control->objectName().toStdString());
      EXPECT_TRUE(dialog.rect().contains(control->geometry()));
      for (const QWidget* other : controls) {
        EXPECT_TRUE(other == control || !other->geometry().intersects(control->geometry()));
      }
      if (const auto* label = qobject_cast<const QLabel*>(control)) {
        EXPECT_TRUE(label->rect().contains(QRect({}, label->fontMetrics().size(0, label->text()))));
      }
    }
    for (const char* name : {"EAppKey", "EAppSecret", "ECallBackURL", "ECallBackPort", "Button1", "Button2"}) {
      EXPECT_TRUE(Control(dialog, name).hasFocus()) << name;
      Press(dialog, Qt::Key_Tab);
    }
    Press(dialog, Qt::Key_Escape);
  });
}

TEST_F(DesignTest, TheLinkOpensOnlyAWebAddress) {
  const std::string tooLongToShow = "http://h/" + std::string(200, 'a');
  auto& box = Place("TKoxQelBoxNetDrive");
  for (const char* address : {"https://h/a?b=$(c);d", tooLongToShow.c_str(), "", "file:///bin/sh", "/bin/sh",
                              "ftp://h/", "mailto:a@h", "https:/bin/sh", "<a href='file:///bin/sh'>h</a>"}) {
    box.App.DevURL = address;
    ByVerb(box, [](QDialog& dialog) {
      EXPECT_TRUE(dialog.rect().contains(Control(dialog, "LURL").geometry().bottomRight()));
      Click(dialog, "LURL");
      Press(dialog, Qt::Key_Escape);
    });
  }
  EXPECT_THAT(Host.Opened, ElementsAre("https://h/a?b=$(c);d", tooLongToShow));
}

TEST_F(DesignTest, TheInspectorTakesTypedTextForAllButApp) {
  auto& box = Place("TKoxQelBoxNetDrive");
  const auto before = FormToText(Host.Form);
  EXPECT_THAT(Row(box, "App")->GetAttributes(), ElementsAre(paDialog));
  Row(box, "App")->SetValue("typed");
  EXPECT_EQ(Row(box, "App")->GetValue(), "(CloudApp)");
  Row(box, "Version")->SetValue("9");
  EXPECT_THROW(Row(box, "LogLevel")->SetValue("llAll"), EConvertError);
  GetComponentEditor(box, Host)->ExecuteVerb(1);
  EXPECT_EQ(GetComponentEditor(box, Host)->GetVerb(1), "");
  EXPECT_EQ(FormToText(Host.Form), before);
  EXPECT_EQ(Host.Modifications, 0);

  EXPECT_THAT(Row(box, "PersistTokens")->GetAttributes(), testing::Contains(paSubProperties));
  EXPECT_EQ(Row(box, "PersistTokens")->GetValue(), "(TPersistTokens)");
  Row(box, "LogLevel")->SetValue("llDetail");
  EXPECT_EQ(box.LogLevel, llDetail);
  EXPECT_EQ(Host.Modifications, 1);
}

TEST_F(DesignTest, OtherComponentsKeepTheDefaultEditors) {
  struct TStranger : TComponent {
    TCloudApp App;
    TNotifyEvent OnFirst, OnSecond;
  } stranger;
  RegisterProperties<TStranger>([](TPublisher& publish, TStranger& c) {
    publish(
        "App", c.App, +[](TPublisher&, TCloudApp&) {});
    publish("OnFirst", c.OnFirst);
    publish("OnSecond", c.OnSecond);
  });
  EXPECT_EQ(GetComponentEditor(*Palette()[0].Create(nullptr), Host)->GetVerbCount(), 0);
  EXPECT_EQ(Row(stranger, "App")->GetValue(), "(TCloudApp)");
  GetComponentEditor(stranger, Host)->Edit();
  EXPECT_THAT(Host.Handlers, ElementsAre("OnFirst"));

  // An IDE may hand the plug-in's editor another class's App.
  auto& box = Place("TKoxQelBoxNetDrive");
  const auto row = Row(box, "App");
  row->Component = &stranger;
  row->Edit();
  EXPECT_THAT(Host.Messages, ElementsAre("Component is not a Brivek Cloud component"));
  EXPECT_EQ(Host.Modifications, 0);
}

// Not a test: draws the pictures of docs/design-time.md into the working folder.
TEST_F(DesignTest, DISABLED_Pictures) {
  ByVerb(Place("TKoxQelBoxNetDrive"), [](QDialog& dialog) {
    Type(dialog, "your-application-key\tyour-application-secret\t");
    EXPECT_TRUE(dialog.grab().save("settings-dialog.png"));
    Press(dialog, Qt::Key_Escape);
  });

  QImage sheet(11 * 28 + 56, 2 * 28 - 4, QImage::Format_ARGB32);
  sheet.fill(Qt::transparent);
  QPainter painter(&sheet);
  const auto draw = [&](std::string_view name, int x, int y) {
    const TBitmap& bitmap = *FindBitmap(UpperCase(name));
    const auto* pixels = reinterpret_cast<const uchar*>(bitmap.Pixels.data());
    painter.drawImage(x, y, QImage(pixels, bitmap.Width, bitmap.Height, QImage::Format_ARGB32));
  };
  for (int i = 0; i < 22; ++i) draw(Palette()[i + 1].ClassName, i % 11 * 28, i / 11 * 28);
  draw("BRIVEKSPLASH", sheet.width() - 48, 2);
  EXPECT_TRUE(sheet.scaled(sheet.size() * 2).save("palette.png"));
}

}  // namespace
}  // namespace kalvern::test
