// gvddepeer: a misbehaving "TclEval" DDE server for the tests of the dde package.
//
// Usage: gvddepeer TOPIC READYFILE
// Registers the service "TclEval", accepts conversations on TOPIC, creates READYFILE once it
// answers, and runs until it is sent the execute string "quit" (or for at most a minute).
// An execute string is a command word and a payload after one space; it decides how the execute
// itself is answered and what every later request returns:
//   reply TEXT    requests get TEXT and a terminating zero
//   noterm TEXT   requests get TEXT without a terminating zero
//   nul TEXT      requests get TEXT, a zero byte and "garbage"
//   huge N        requests get the return package {0 xxx...} with N letters x
//   empty         requests get a data handle of length 0
//   null          requests are not processed
//   busy          the execute itself is answered "busy"
//   refuse        the execute itself is not processed
//   quit          the execute is acknowledged and the program ends
// Anything else is acknowledged and requests get {0 {}}.
#include <windows.h>
#include <ddeml.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

namespace
{

DWORD gvPeerInstance = 0;
HSZ gvPeerService = 0;
HSZ gvPeerTopic = 0;
std::string gvPeerMode = "";
std::string gvPeerPayload = "";

// GvPeerData: a CF_TEXT data handle with the given bytes, tagged with an item.
HDDEDATA GvPeerData(const std::string &bytes, HSZ item)
{
    return DdeCreateDataHandle(gvPeerInstance, (LPBYTE)bytes.data(), (DWORD)bytes.size(), 0, item,
                               CF_TEXT, 0);
}

// GvPeerReply: the data for a request, as the last execute string asked for.
HDDEDATA GvPeerReply(HSZ item)
{
    std::string data;
    if (gvPeerMode == "reply") {
        data = gvPeerPayload;
        data.push_back('\0');
    } else if (gvPeerMode == "noterm") {
        data = gvPeerPayload;
    } else if (gvPeerMode == "nul") {
        data = gvPeerPayload;
        data.push_back('\0');
        data += "garbage";
        data.push_back('\0');
    } else if (gvPeerMode == "huge") {
        data = "0 ";
        data.append((size_t)atol(gvPeerPayload.c_str()), 'x');
        data.push_back('\0');
    } else if (gvPeerMode == "empty") {
        return DdeCreateDataHandle(gvPeerInstance, NULL, 0, 0, item, CF_TEXT, 0);
    } else if (gvPeerMode == "null") {
        return NULL;
    } else {
        data = "0 {}";
        data.push_back('\0');
    }
    return GvPeerData(data, item);
}

// GvPeerProc: the DDEML callback.
HDDEDATA CALLBACK GvPeerProc(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA hData, ULONG_PTR,
                             ULONG_PTR)
{
    switch (type) {
    case XTYP_CONNECT:
        return (HDDEDATA)(ULONG_PTR)(DdeCmpStringHandles(hsz1, gvPeerTopic) == 0);
    case XTYP_EXECUTE: {
        DWORD len = 0;
        LPBYTE bytes = DdeAccessData(hData, &len);
        std::string script;
        if (bytes != NULL) {
            script.assign(reinterpret_cast<const char *>(bytes), strnlen((const char *)bytes, len));
            DdeUnaccessData(hData);
        }
        size_t space = script.find(' ');
        gvPeerMode = script.substr(0, space);
        gvPeerPayload = (space == std::string::npos) ? "" : script.substr(space + 1);
        if (gvPeerMode == "busy") {
            return (HDDEDATA)DDE_FBUSY;
        }
        if (gvPeerMode == "refuse") {
            return (HDDEDATA)DDE_FNOTPROCESSED;
        }
        if (gvPeerMode == "quit") {
            PostQuitMessage(0);
        }
        return (HDDEDATA)DDE_FACK;
    }
    case XTYP_REQUEST:
        return GvPeerReply(hsz2);
    default:
        return NULL;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: gvddepeer TOPIC READYFILE\n");
        return 2;
    }
    if (DdeInitializeA(&gvPeerInstance, GvPeerProc,
                       CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS, 0) != DMLERR_NO_ERROR) {
        fprintf(stderr, "gvddepeer: DdeInitialize failed\n");
        return 1;
    }
    gvPeerService = DdeCreateStringHandleA(gvPeerInstance, "TclEval", CP_WINANSI);
    gvPeerTopic = DdeCreateStringHandleA(gvPeerInstance, argv[1], CP_WINANSI);
    DdeNameService(gvPeerInstance, gvPeerService, 0, DNS_REGISTER);
    FILE *ready = fopen(argv[2], "w");
    if (ready != NULL) {
        fputs("ready\n", ready);
        fclose(ready);
    }
    // Never outlive a test that forgot to stop it.
    SetTimer(NULL, 0, 60000, NULL);
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == NULL) {
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Keep answering for a moment so that the client's disconnect completes promptly.
    DWORD end = GetTickCount() + 300;
    while (GetTickCount() < end) {
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        Sleep(10);
    }
    DdeNameService(gvPeerInstance, 0, 0, DNS_UNREGISTER);
    DdeFreeStringHandle(gvPeerInstance, gvPeerTopic);
    DdeFreeStringHandle(gvPeerInstance, gvPeerService);
    DdeUninitialize(gvPeerInstance);
    return 0;
}
