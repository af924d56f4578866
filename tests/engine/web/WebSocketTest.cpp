/*
 * Runs the engine's WebSocket client against a live TLS echo server in a child Python process. The
 * fixture builds the certificate, then the peer, and learns the peer's port from its standard
 * output. A test usually calls Open, which subscribes the handlers and connects; replies then
 * gather in Received, and the close code and reason in ClosedCode and ClosedReason. Tests wait
 * through RunUntil or RunUntilDone before they check what arrived.
 */
#include "engine/web/WebSocket.h"
#include "engine/web/WebSocketException.h"
#include "support/TestCertificate.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Engine::Task;
using Engine::WebSocket;
using Engine::WebSocketMessage;
using Engine::WebSocketOptions;
using Engine::WebSocketState;

// A peer nobody here wrote: Python's websockets package (Debian's python3-websockets), over TLS
// with the test certificate. It echoes, and obeys a few commands.
constexpr const char* PeerScript = R"(
import asyncio, ssl, sys, websockets

async def handler(ws, path=None):
    async for message in ws:
        if message == "ping-me":
            waiter = await ws.ping()
            await asyncio.wait_for(waiter, 5)
            await ws.send("pong received")
        elif message == "close-me":
            await ws.close(4000, "bye")
        elif isinstance(message, str) and message.startswith("big:"):
            await ws.send("x" * int(message[4:]))
        elif message == "header":
            await ws.send(ws.request_headers.get("X-Test", "none"))
        else:
            await ws.send(message)

async def main():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    async with websockets.serve(handler, "127.0.0.1", 0, ssl=context, max_size=2**22) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        await asyncio.Future()

asyncio.run(main())
)";

// Owns the child process and its scratch folder for the length of one test. The port stays 0 when
// the script printed nothing, which SetUp turns into a failure.
class PythonWebSocketPeer
{
public:
    explicit PythonWebSocketPeer(const TestSupport::TestCertificate& certificate)
    {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        _folder = std::filesystem::temp_directory_path() / ("birdtown-ws-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before the child starts.
        std::ofstream(_folder / "peer.py") << PeerScript;
        std::ofstream(_folder / "key.pem") << certificate.PrivateKeyPem();
        int out[2];
        if (::pipe(out) != 0)
            return;
        _pid = ::fork();
        // The child sends its standard output into the pipe and becomes the interpreter. If that
        // fails it leaves by _exit, which skips the exit handlers and stream flushing inherited
        // from the test program.
        if (_pid == 0)
        {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::string script = (_folder / "peer.py").string();
            std::string cert = certificate.CertificateFile().string();
            std::string key = (_folder / "key.pem").string();
            // Debian's interpreter, where python3-websockets installs.
            ::execl("/usr/bin/python3", "python3", script.c_str(), cert.c_str(), key.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        pollfd ready{out[0], POLLIN, 0};
        std::string line;
        // Reads a byte at a time up to the newline, so a port printed as 40123 arrives as five
        // characters. The ten seconds apply to each wait, not to the whole line. A child that dies
        // early closes its end of the pipe, and the read that then returns nothing ends the loop.
        while (::poll(&ready, 1, 10000) > 0)
        {
            char c = 0;
            if (::read(out[0], &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        ::close(out[0]);
        _port = line.empty() ? 0 : std::stoi(line);
    }
    ~PythonWebSocketPeer()
    {
        // Without the guard, kill with -1 would signal every process this user may signal. Waiting
        // after SIGTERM reaps the child before its folder is removed.
        if (_pid > 0)
        {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    int Port() const { return _port; }

private:
    std::filesystem::path _folder;
    pid_t _pid = -1;
    int _port = 0;
};

class WebSocketTest : public TestSupport::WebFixture
{
protected:
    TestSupport::TestCertificate Certificate;
    // Must stay below Certificate: members are built in the order they are declared, and the peer
    // writes out that certificate's key.
    PythonWebSocketPeer Peer{Certificate};

    void SetUp() override { ASSERT_GT(Peer.Port(), 0) << "the Python websockets peer did not start"; }

    WebSocketOptions Options()
    {
        WebSocketOptions options;
        options.CaFile = Certificate.CertificateFile().string();
        options.ConnectTimeoutSeconds = 5.0;
        return options;
    }
    std::string Url(const std::string& host = "127.0.0.1") const
    {
        return "wss://" + host + ":" + std::to_string(Peer.Port()) + "/socket?x=1";
    }
    // Connects and records what arrives.
    void Open(WebSocket& socket)
    {
        socket.OnMessage.Subscribe([this](const WebSocketMessage& message) { Received.push_back(message); });
        socket.OnClosed.Subscribe(
            [this](int code, const std::string& reason)
            {
                ClosedCode = code;
                ClosedReason = reason;
            });
        Task<> connecting = socket.Connect(Url());
        ASSERT_TRUE(RunUntilDone(connecting));
        ASSERT_FALSE(connecting.IsFaulted()) << Error(connecting);
        ASSERT_EQ(socket.State(), WebSocketState::Open);
    }
    template <typename T> static std::string Error(const Task<T>& task)
    {
        try
        {
            // Result rethrows what the task failed with; a task that succeeded gives an empty
            // text.
            task.Result();
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }

    std::vector<WebSocketMessage> Received;
    int ClosedCode = 0;
    std::string ClosedReason;
};

TEST_F(WebSocketTest, TextAndBinaryFramesGoBothWaysInOrderWithTheGivenHeaders)
{
    WebSocketOptions options = Options();
    options.Headers.push_back({"X-Test", "present"});
    WebSocket socket(Runtime, options);
    Open(socket);

    // The length is given because the data starts with a zero byte; taken as a C string it would
    // be empty.
    std::string binary("\x00\x01\xff\x7f", 4);
    Task<> first = socket.SendText("hello");
    Task<> second = socket.SendBinary(binary);
    Task<> third = socket.SendText("header");
    ASSERT_TRUE(RunUntil([&] { return Received.size() == 3; }));

    EXPECT_TRUE(first.IsCompleted() && !first.IsFaulted());
    EXPECT_FALSE(Received[0].Binary);
    EXPECT_EQ(Received[0].Data, "hello");
    EXPECT_TRUE(Received[1].Binary);
    EXPECT_EQ(Received[1].Data, binary);
    EXPECT_EQ(Received[2].Data, "present");
}

TEST_F(WebSocketTest, APingFromThePeerIsAnswered)
{
    WebSocket socket(Runtime, Options());
    Open(socket);
    Task<> sent = socket.SendText("ping-me");
    ASSERT_TRUE(RunUntil([&] { return !Received.empty(); }));
    EXPECT_EQ(Received[0].Data, "pong received");
}

TEST_F(WebSocketTest, ClosesFromEitherSideAreReportedWithTheirCodeAndReason)
{
    {
        WebSocket socket(Runtime, Options());
        Open(socket);
        Task<> sent = socket.SendText("close-me");
        ASSERT_TRUE(RunUntil([&] { return socket.State() == WebSocketState::Closed; }));
        EXPECT_EQ(ClosedCode, 4000);
        EXPECT_EQ(ClosedReason, "bye");
        // No wait follows: a send on a closed socket has to be faulted by the time the call
        // returns.
        Task<> late = socket.SendText("too late");
        EXPECT_TRUE(late.IsFaulted());
    }
    ClosedCode = 0;
    WebSocket socket(Runtime, Options());
    Open(socket);
    socket.Close(1000, "done");
    ASSERT_TRUE(RunUntil([&] { return socket.State() == WebSocketState::Closed; }));
    EXPECT_EQ(ClosedCode, 1000);
}

TEST_F(WebSocketTest, AMessageOverTheSizeBoundEndsTheConnection)
{
    WebSocketOptions options = Options();
    // The bound lies between the two replies: 1000 bytes fit under 1024 and are delivered, while
    // 5000 do not, and the connection ends with 1009, the protocol's code for a message too big.
    options.MaxMessageBytes = 1024;
    WebSocket socket(Runtime, options);
    Open(socket);
    Task<> small = socket.SendText("big:1000");
    Task<> large = socket.SendText("big:5000");
    ASSERT_TRUE(RunUntil([&] { return socket.State() == WebSocketState::Closed; }));
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].Data.size(), 1000u);
    EXPECT_EQ(ClosedCode, 1009) << ClosedReason;
}

TEST_F(WebSocketTest, RefusesAPeerWhoseCertificateNamesAnotherHostAndUntrustedOrPlainPeers)
{
    WebSocketOptions wrongName = Options();
    // Dials the real peer while the URL names another host. The test authority is still set, so
    // the name is what is left to refuse.
    wrongName.ConnectAddress = "127.0.0.1";
    WebSocket named(Runtime, wrongName);
    Task<> connecting = named.Connect(Url("wrong.example"));
    ASSERT_TRUE(RunUntilDone(connecting));
    EXPECT_TRUE(connecting.IsFaulted());
    EXPECT_NE(named.State(), WebSocketState::Open);

    // The same peer under its own name, with the system's authorities only: not trusted.
    WebSocket untrusted(Runtime, WebSocketOptions{});
    Task<> refused = untrusted.Connect(Url());
    ASSERT_TRUE(RunUntilDone(refused));
    EXPECT_TRUE(refused.IsFaulted());

    WebSocket plain(Runtime, Options());
    Task<> insecure = plain.Connect("ws://127.0.0.1:" + std::to_string(Peer.Port()) + "/");
    EXPECT_TRUE(insecure.IsFaulted());
}

TEST_F(WebSocketTest, AConnectToAPortNobodyServesFailsAndTheSocketCanBeDroppedMidConnect)
{
    WebSocket socket(Runtime, Options());
    Task<> connecting = socket.Connect("wss://127.0.0.1:1/");
    ASSERT_TRUE(RunUntilDone(connecting));
    EXPECT_TRUE(connecting.IsFaulted());

    // Declared outside the block so that it outlives its socket; the pending connect has to end as
    // a fault, not stay unfinished.
    Task<> dropped;
    {
        WebSocket early(Runtime, Options());
        dropped = early.Connect(Url());
    }
    ASSERT_TRUE(RunUntilDone(dropped));
    EXPECT_TRUE(dropped.IsFaulted());
}

} // namespace
