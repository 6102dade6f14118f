// Message maps: tables that route window messages, commands and control notifications to member
// functions. Each entry carries a small captureless function generated inside the class's own
// map function, so it calls the handler with ordinary member-call syntax: no member-function
// pointer is ever converted to another type, which keeps the tables correct for every calling
// convention (i686 __thiscall and x86_64 alike) and lets handlers stay protected.
//
// Handlers are named as `&CClass::OnSomething`, as in
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//     ON_BN_CLICKED(IDC_GO, &CMyDlg::OnGo)
//     ON_WM_PAINT()
//   END_MESSAGE_MAP()
#pragma once
#include <windows.h>
#include <commctrl.h>

class CCmdTarget;

// What a generated entry function sees of the message it handles.
struct AfxMessageArgs {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;       // command or control id (commands, notifications)
  int nCode;      // notification code
  void* pExtra;   // AFX_NOTIFY* for WM_NOTIFY entries
  LRESULT result;
};

// Returns TRUE when the message counts as handled.
typedef BOOL (*AfxMessageThunk)(CCmdTarget* target, AfxMessageArgs& args);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, WM_COMMAND, WM_NOTIFY, or a reflected message
  UINT nCode;     // control notification code (16 bits, as WM_COMMAND carries it)
  UINT nID;       // first control id
  UINT nLastID;   // last control id of a range
  AfxMessageThunk pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Asks OnCmdMsg only whether a handler exists, without calling it.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

// Messages a parent reflects back to the control that sent them.
#define WM_REFLECT_BASE 0xBC00
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
#define CN_COMMAND 0
// The help command of help buttons and menu items.
#define ID_HELP 0xE146

// WM_CTLCOLOR* as reflected to the child (lParam of the reflected message).
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};

#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                  \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                             \
    typedef theClass ThisClass;                                                 \
    typedef baseClass TheBaseClass;                                             \
    static_assert(sizeof(ThisClass) > 0, "complete class");                    \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                              \
      {0, 0, 0, 0, nullptr}};                                                          \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                \
  }

// The function of one entry: `self` is the object, `args` the message.
#define AFX_MSG_THUNK(...)                                              \
  [](CCmdTarget* afxTarget, AfxMessageArgs& args) -> BOOL {             \
    ThisClass* self = static_cast<ThisClass*>(afxTarget);               \
    (void)self;                                                         \
    (void)args;                                                         \
    __VA_ARGS__                                                         \
  }

#define AFX_CODE(code) static_cast<UINT>(static_cast<WORD>(code))

// Any message, handled as LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                  \
  {static_cast<UINT>(message), 0, 0, 0,                                                \
   AFX_MSG_THUNK(args.result = static_cast<LRESULT>((self->*(memberFxn))(args.wParam, args.lParam)); \
                 return TRUE;)},

// Commands (menus, accelerators, buttons).
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), \
   AFX_MSG_THUNK((self->*(memberFxn))(); return TRUE;)},
#define ON_COMMAND_EX(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), \
   AFX_MSG_THUNK(return (self->*(memberFxn))(args.nID) ? TRUE : FALSE;)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), \
   AFX_MSG_THUNK((self->*(memberFxn))(args.nID); return TRUE;)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), \
   AFX_MSG_THUNK(return (self->*(memberFxn))(args.nID) ? TRUE : FALSE;)},

// Control notifications carried by WM_COMMAND.
#define ON_CONTROL(code, id, memberFxn) \
  {WM_COMMAND, AFX_CODE(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   AFX_MSG_THUNK((self->*(memberFxn))(); return TRUE;)},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  {WM_COMMAND, AFX_CODE(code), static_cast<UINT>(id), static_cast<UINT>(idLast), \
   AFX_MSG_THUNK((self->*(memberFxn))(args.nID); return TRUE;)},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// Notifications carried by WM_NOTIFY: void fn(NMHDR*, LRESULT*).
#define AFX_NOTIFY_ARGS(args) \
  static_cast<AFX_NOTIFY*>((args).pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>((args).pExtra)->pResult
#define ON_NOTIFY(code, id, memberFxn) \
  {WM_NOTIFY, AFX_CODE(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   AFX_MSG_THUNK((self->*(memberFxn))(AFX_NOTIFY_ARGS(args)); return TRUE;)},
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
  {WM_NOTIFY, AFX_CODE(code), static_cast<UINT>(id), static_cast<UINT>(idLast), \
   AFX_MSG_THUNK((self->*(memberFxn))(args.nID, AFX_NOTIFY_ARGS(args)); return TRUE;)},
#define ON_NOTIFY_EX(code, id, memberFxn) \
  {WM_NOTIFY, AFX_CODE(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   AFX_MSG_THUNK(return (self->*(memberFxn))(args.nID, AFX_NOTIFY_ARGS(args)) ? TRUE : FALSE;)},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn) \
  {WM_NOTIFY, AFX_CODE(code), static_cast<UINT>(id), static_cast<UINT>(idLast), \
   AFX_MSG_THUNK(return (self->*(memberFxn))(args.nID, AFX_NOTIFY_ARGS(args)) ? TRUE : FALSE;)},

// Notifications reflected back to the control that sent them. The plain forms consume the
// notification; the _EX forms return FALSE to let the parent handle it as well.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, AFX_CODE(code), 0, 0, \
   AFX_MSG_THUNK((self->*(memberFxn))(); return TRUE;)},
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND, AFX_CODE(code), 0, 0, \
   AFX_MSG_THUNK(return (self->*(memberFxn))() ? TRUE : FALSE;)},
#define ON_NOTIFY_REFLECT(code, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY, AFX_CODE(code), 0, 0, \
   AFX_MSG_THUNK((self->*(memberFxn))(AFX_NOTIFY_ARGS(args)); return TRUE;)},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY, AFX_CODE(code), 0, 0, \
   AFX_MSG_THUNK(return (self->*(memberFxn))(AFX_NOTIFY_ARGS(args)) ? TRUE : FALSE;)},
