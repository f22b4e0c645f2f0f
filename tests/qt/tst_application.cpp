// The application object: creating the main form, running and ending the
// loop, the launch's show state, and errors that escape a handler.

#include <QtTest>

#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "caesar/caesar.h"
#include "user.h"
#include "vcl/application.h"
#include "vcl/form_reader.h"
#include "vcl/qt/application_start.h"
#include "vcl/qt/backend.h"
#include "vcl/qt/peer.h"

using namespace vcl;

namespace {

std::unique_ptr<TApplication> MakeApplication(TShowState launch = TShowState::Normal) {
  return std::make_unique<TApplication>(std::make_unique<qt::TQtBackend>([launch] { return launch; }));
}

QWidget* WindowOf(TForm* form) { return qt::TQtPeer::Of(*form)->Widget(); }

// Runs `during` once the loop runs; fails the test if the loop outlives it.
void RunWhile(TApplication& app, std::function<void()> during) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    ran = true;
    during();
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] { app.Terminate(); });
  watchdog.start(10000);
  app.Run();
  QVERIFY2(watchdog.isActive(), "the loop did not end by itself");
  QVERIFY(ran);
}

// The error box that is up now, if any.
QMessageBox* ErrorBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

}  // namespace

class TestApplication : public QObject {
  Q_OBJECT
 private slots:
  // Only a failure to open a window system is reported as one.
  void fatalStartMessagesAreToldForWhatTheyAre_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("display");
    QTest::newRow("no plugin could start") << "This application failed to start because no Qt platform plugin could "
                                              "be initialized. Reinstalling the application may fix this problem."
                                           << true;
    QTest::newRow("no such plugin") << "Could not find the Qt platform plugin \"nosuch\" in \"\"" << true;
    QTest::newRow("something else") << "QWidget: Must construct a QApplication before a QWidget" << false;
    QTest::newRow("out of memory") << "Out of memory in QString" << false;
  }

  void fatalStartMessagesAreToldForWhatTheyAre() {
    QFETCH(QString, text);
    QFETCH(bool, display);
    QCOMPARE(vcl::qt::IsDisplayFailure(text), display);
  }

  void titleIsTheProgramsName() {
    auto app = MakeApplication();
    QCOMPARE(QString::fromStdString(app->Title()), QStringLiteral("tst_application"));
  }

  void initializeRunsTheHookIfAny() {
    auto app = MakeApplication();
    app->Initialize();  // none installed: nothing happens
    int runs = 0;
    app->InitProc = [&] { ++runs; };
    app->Initialize();
    QCOMPARE(runs, 1);
  }

  void theFirstFormIsTheMainFormWithItsWindowAtOnce() {
    auto app = MakeApplication();
    TForm1* first = nullptr;
    TForm1* second = nullptr;
    app->CreateForm(first);
    app->CreateForm(second);
    QCOMPARE(app->MainForm(), first);
    QCOMPARE(first->Owner(), app.get());
    QVERIFY(first->HandleAllocated());
    QVERIFY(!first->Showing());
    QVERIFY(!second->HandleAllocated());
    QCOMPARE(app->ComponentCount(), 2);
  }

  void runShowsTheMainFormAsTheLaunchAsks_data() {
    QTest::addColumn<int>("launch");
    QTest::addColumn<int>("state");
    QTest::newRow("normal") << int(TShowState::Normal) << int(Qt::WindowNoState);
    QTest::newRow("maximised") << int(TShowState::Maximized) << int(Qt::WindowMaximized);
    QTest::newRow("minimised") << int(TShowState::MinimizedInactive) << int(Qt::WindowMinimized);
  }

  void runShowsTheMainFormAsTheLaunchAsks() {
    QFETCH(int, launch);
    QFETCH(int, state);
    auto app = MakeApplication(TShowState(launch));
    TForm1* form = nullptr;  // cleared by Run, so it must stay in scope as long
    app->CreateForm(form);
    QPointer<QWidget> window = WindowOf(form);
    RunWhile(*app, [&] {
      QVERIFY(window->isVisible());
      QCOMPARE(int(window->windowState()), state);
      if (state == Qt::WindowNoState) QCOMPARE(window->frameGeometry(), QRect(327, 172, 465, 403));
      if (state == Qt::WindowMinimized) QVERIFY(!window->isActiveWindow());
      QCOMPARE(form->Edit1->Text(), std::string("A"));
      form->Close();
    });
    // Run frees the forms, and with them their windows.
    QCOMPARE(app->ComponentCount(), 0);
    QVERIFY(!window);
  }

  void everyWayOfClosingEndsTheLoop_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("armed");
    QTest::newRow("close button") << "mouse" << true;
    QTest::newRow("close button, OK disarmed") << "mouse" << false;
    QTest::newRow("Alt+C") << "alt" << true;
    QTest::newRow("Alt+C, OK disarmed") << "alt" << false;
    QTest::newRow("close box") << "closebox" << true;
    QTest::newRow("close box, OK disarmed") << "closebox" << false;
  }

  void everyWayOfClosingEndsTheLoop() {
    QFETCH(QString, how);
    QFETCH(bool, armed);
    auto app = MakeApplication();
    TForm1* form = nullptr;  // cleared by Run, so it must stay in scope as long
    app->CreateForm(form);
    RunWhile(*app, [&] {
      QWidget* window = WindowOf(form);
      QVERIFY(QTest::qWaitForWindowActive(window));
      TUser user(window);
      if (!armed) user.Click("BitBtn1");
      if (how == "closebox")
        window->close();  // what the close box and the window manager do
      else
        QVERIFY(user.Press("BitBtn3", how, 'c'));
    });
    QVERIFY(app->Terminated());
  }

  void anEscapedErrorIsShownAndTheLoopGoesOn_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop added") << "Kaputt"
                                     << "Kaputt.";
    QTest::newRow("full stop kept") << "Schon da."
                                    << "Schon da.";
  }

  void anEscapedErrorIsShownAndTheLoopGoesOn() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    auto app = MakeApplication();
    TForm1* form = nullptr;  // cleared by Run, so it must stay in scope as long
    app->CreateForm(form);
    form->BitBtn2->OnClick = [&](TObject*) { throw std::runtime_error(message.toStdString()); };
    QString title, text;
    RunWhile(*app, [&] {
      QWidget* window = WindowOf(form);
      QVERIFY(QTest::qWaitForWindowActive(window));
      TUser user(window);
      user.Click("BitBtn1");  // disarm OK, so that "as it was" means something
      QTimer::singleShot(50, [&] {
        if (QMessageBox* box = ErrorBox()) {
          title = box->windowTitle();
          text = box->text();
          box->accept();
        }
      });
      user.Click("BitBtn2");
      QCOMPARE(text, shown);
      QCOMPARE(title, QString::fromStdString(app->Title()));
      // The window is as it was, and still answers.
      QVERIFY(window->isVisible());
      QVERIFY(!form->BitBtn1->Enabled());
      QCOMPARE(form->Edit3->Text(), std::string("C"));
      user.ClickArrow("UpDown1", true);
      QCOMPARE(form->Edit1->Text(), std::string("B"));
      form->Close();
    });
  }

  // A main form that cannot be made: the box says why, titled as the
  // program, and Run ends instead of showing an empty window.
  void aFailedStartShowsTheErrorAndRunsNoLoop() {
    class TBroken : public TForm {
     public:
      explicit TBroken(TComponent* owner) : TForm(owner) { ReadFormResource(*this, "TNOSUCHFORM"); }
      std::string ClassName() const override { return "TBroken"; }
    };
    auto app = MakeApplication();
    QString title, text;
    QTimer::singleShot(0, [&] {
      if (QMessageBox* box = ErrorBox()) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
      }
    });
    TBroken* form = nullptr;
    app->CreateForm(form);
    QVERIFY(!form);
    QCOMPARE(title, QStringLiteral("tst_application"));
    QCOMPARE(text,
             QStringLiteral("Form resource \"TNOSUCHFORM\", control TBroken: the program holds no such resource."));
    QCOMPARE(app->ExitCode(), 1);
    app->Run();
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                         [](QWidget* w) { return w->isVisible(); }));
  }

  void aSilentAbortShowsNothing() {
    auto app = MakeApplication();
    TForm1* form = nullptr;  // cleared by Run, so it must stay in scope as long
    app->CreateForm(form);
    form->BitBtn2->OnClick = [&](TObject*) { throw EAbort(); };
    bool boxSeen = false;
    RunWhile(*app, [&] {
      QWidget* window = WindowOf(form);
      QVERIFY(QTest::qWaitForWindowActive(window));
      QTimer::singleShot(50, [&] {
        if (QMessageBox* box = ErrorBox()) {
          boxSeen = true;
          box->accept();
        }
      });
      TUser user(window);
      // A box would run inside the click, and the timer would close it.
      user.Click("BitBtn2");
      user.ClickArrow("UpDown1", true);
      QCOMPARE(form->Edit1->Text(), std::string("B"));
      QVERIFY(!boxSeen);
      QVERIFY(window->isVisible());
      form->Close();
    });
  }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
