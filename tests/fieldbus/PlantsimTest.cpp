// plantsim and the hosts' road through the field bus: Debian's mbpoll (an independent client) reads the
// simulation's values and has its write refused; RTU over a socat pseudo-terminal pair against plantsim
// and against pymodbus's serial server; the renderer through --modbus; and the field-bus tables as
// ri32db imports them and the hosts read them.
#include "Peers.h"

#include "Scratch.h"

#include "Database.h"
#include "FieldMap.h"
#include "Poller.h"
#include "Renderer.h"
#include "Simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace fieldbustest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kMbpoll[] = "/usr/bin/mbpoll";
constexpr char kSocat[] = "/usr/bin/socat";

std::string sampleCsv(const std::string& table) {
    std::ifstream in(fs::path(DERODE_SOURCE_DIR) / "samples/plant" / (table + ".csv"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<mimic::Controller> samplePlant() {
    return {{"001:001", "CaseCtl-2"}, {"001:002", "CaseCtl-2"},  {"001:003", "CaseCtl-2"},
            {"001:004", "CaseCtl-2"}, {"001:005", "ColdRoom-1"}, {"001:006", "PackCtl-4"},
            {"001:007", "ColdRoom-1"}};
}

// What the simulation holds for a parameter in a cycle.
float simulated(const char* address, std::uint8_t p1, std::uint8_t p2, int cycle) {
    KIVPARID id{};
    std::strcpy(id.szSysAdr, address);
    id.byParId1 = p1;
    id.byParId2 = p2;
    const mimic::CycleAnswers answers = mimic::PlantSimulation(samplePlant(), 1).answer(cycle, {id});
    return answers.readings.at(0).value;
}

// A program's standard output and error, run to its end.
std::string outputOf(const std::vector<std::string>& args) {
    std::string command;
    for (const std::string& arg : args)
        command += "'" + arg + "' ";
    std::string output;
    if (FILE* pipe = popen((command + "2>&1").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(Plantsim, MbpollReadsTheSimulationsValuesAndHasItsWriteRefused) {
    if (const std::string missing = missingPeer({kMbpoll}, false); !missing.empty())
        GTEST_SKIP() << missing;
    std::string error;
    std::optional<Server> sim = startPlantsim(std::string(DERODE_BINARY_DIR) + "/samples/plant/ri32.sqlite",
                                              {"--listen", "127.0.0.1:0", "--cycle", "3"}, error);
    ASSERT_TRUE(sim) << error;
    const std::string port = std::to_string(sim->port);
    // Case 1's air and evaporator temperatures, int16 in tenths of a degree in holding registers 0 and 1.
    const std::string read = outputOf({kMbpoll, "-m", "tcp", "-a", "1", "-0", "-r", "0", "-c", "2", "-t", "4",
                                       "-1", "-p", port, "127.0.0.1"});
    for (const auto& [reference, p2] : {std::pair{"[0]:", 1}, {"[1]:", 2}}) {
        const std::size_t at = read.find(reference);
        ASSERT_NE(at, std::string::npos) << read;
        const std::string line = read.substr(at, read.find('\n', at) - at);
        const std::size_t paren = line.find('(');
        const long raw = std::stol(paren == std::string::npos ? line.substr(5) : line.substr(paren + 1));
        EXPECT_EQ(raw, std::lround(simulated("001:001", 1, static_cast<std::uint8_t>(p2), 3) / 0.1)) << line;
    }
    // The chiller room's door, bit 1 of input register 2: open from cycle 3 on.
    const std::string door = outputOf({kMbpoll, "-m", "tcp", "-a", "5", "-0", "-r", "2", "-c", "1", "-t", "3",
                                       "-1", "-p", port, "127.0.0.1"});
    EXPECT_NE(door.find("[2]: \t2"), std::string::npos) << door;

    const std::string write =
        outputOf({kMbpoll, "-m", "tcp", "-a", "1", "-0", "-r", "0", "-t", "4", "-p", port, "127.0.0.1", "5"});
    EXPECT_NE(write.find("Illegal function"), std::string::npos) << write;
    // Outside the map: register 40 of case 1.
    const std::string outside = outputOf({kMbpoll, "-m", "tcp", "-a", "1", "-0", "-r", "40", "-c", "1", "-t",
                                          "4", "-1", "-p", port, "127.0.0.1"});
    EXPECT_NE(outside.find("Illegal data address"), std::string::npos) << outside;
}

// The sample's tables with every controller on the serial line device.
ri32test::TableTexts serialPlant(const std::string& device) {
    std::string devices =
        "address,transport,host,port,device,baud,parity,data_bits,stop_bits,unit,timeout_ms,"
        "max_block,max_gap\n";
    for (int i = 1; i <= 7; ++i)
        devices += "001:00" + std::to_string(i) + ",rtu,,," + device + ",19200,E,8,1," + std::to_string(i) +
                   ",300,,\n";
    return {{"NETCNF", sampleCsv("NETCNF")},
            {"MBDEVICE", devices},
            {"MBPOINT", sampleCsv("MBPOINT")},
            {"MBALARM", sampleCsv("MBALARM")}};
}

std::vector<fieldbus::Polled> casePoll(const char* address) {
    return {{address, {1, 1, 0}}, {address, {1, 2, 0}}, {address, {2, 1, 0}}, {address, {4, 1, 0}}};
}

TEST(Plantsim, OurClientReadsItOverRtuOnAPseudoTerminalPair) {
    if (const std::string missing = missingPeer({kSocat}, false); !missing.empty())
        GTEST_SKIP() << missing;
    ri32test::ScratchDir scratch;
    std::string error;
    std::unique_ptr<PtyPair> line = PtyPair::open(scratch.path(), error);
    ASSERT_TRUE(line) << error;
    const fs::path database = scratch.file("serial.sqlite");
    ri32test::BuildDatabase(scratch, database, serialPlant(line->b()));
    std::optional<Server> sim = startPlantsim(database, {"--rtu", line->a(), "--cycle", "3"}, error);
    ASSERT_TRUE(sim) << error;

    fieldbus::FieldMapRead map = fieldbus::readFieldMap(database);
    ASSERT_TRUE(map.map) << joined(map.errors);
    EXPECT_TRUE(map.map->problems.empty()) << joined(map.map->problems);
    fieldbus::Poller poller(*map.map);
    std::vector<fieldbus::Polled> poll = casePoll("001:001");
    const std::vector<fieldbus::Polled> silentCase = casePoll("001:004"); // never answers
    poll.insert(poll.end(), silentCase.begin(), silentCase.end());
    poll.push_back({"001:005", {1, 1, 0}});
    poller.start(poll);
    const fieldbus::CycleResult result = poller.take();
    ASSERT_EQ(result.values.size(), 5u) << joined(result.requests) << joined(result.messages);
    EXPECT_NEAR(result.values[0].value, simulated("001:001", 1, 1, 3), 0.051);
    EXPECT_NEAR(result.values[1].value, simulated("001:001", 1, 2, 3), 0.051);
    EXPECT_EQ(result.values[2].value, simulated("001:001", 2, 1, 3));
    EXPECT_EQ(result.values[3].value, simulated("001:001", 4, 1, 3));
    EXPECT_NEAR(result.values[4].value, simulated("001:005", 1, 1, 3), 1e-5) << "float32 CDAB";
    EXPECT_EQ(result.silent, std::vector<std::string>{"001:004"});
}

TEST(Plantsim, OurClientReadsPymodbusSerialServerOverRtu) {
    if (const std::string missing = missingPeer({kSocat}, true); !missing.empty())
        GTEST_SKIP() << missing;
    ri32test::ScratchDir scratch;
    std::string error;
    std::unique_ptr<PtyPair> line = PtyPair::open(scratch.path(), error);
    ASSERT_TRUE(line) << error;
    std::optional<Server> peer = startPeer({"rtu", line->a(), "--units", "3", "--ir", "0=7,0x8000"}, error);
    ASSERT_TRUE(peer) << error;
    fieldbus::FieldMap map;
    map.typeNames["002:001"] = "Probe";
    fieldbus::Device device;
    device.address = "002:001";
    device.transport = fieldbus::Transport::Rtu;
    device.serial = {line->b(), 19200, fieldbus::Parity::None, 8,
                     1}; // as the peer opens it: ptys refuse parity to pyserial
    device.unit = 3;
    device.timeoutMs = 1000;
    map.devices["002:001"] = device;
    fieldbus::Point temperature;
    temperature.area = fieldbus::Area::Input;
    temperature.format = fieldbus::Format::Int16;
    temperature.address = 1;
    map.points[{"Probe", {1, 1, 0}}] = temperature;
    temperature.address = 0;
    temperature.format = fieldbus::Format::Uint16;
    map.points[{"Probe", {1, 2, 0}}] = temperature;
    fieldbus::Poller poller(map);
    // The server may take a moment to open its end of the line.
    fieldbus::CycleResult result;
    for (int attempt = 0; attempt < 10 && result.values.size() != 2; ++attempt) {
        poller.start({{"002:001", {1, 1, 0}}, {"002:001", {1, 2, 0}}});
        result = poller.take();
    }
    ASSERT_EQ(result.values.size(), 2u) << joined(result.requests) << joined(result.messages);
    EXPECT_EQ(result.values[0].value, -32768);
    EXPECT_EQ(result.values[1].value, 7);
}

TEST(Plantsim, TheRendererDrawsTheSamplePlantThroughModbus) {
    ri32test::ScratchDir scratch;
    std::string error;
    std::optional<Server> sim = startPlantsim(std::string(DERODE_BINARY_DIR) + "/samples/plant/ri32.sqlite",
                                              {"--listen", "127.0.0.1:0", "--cycle", "4"}, error);
    ASSERT_TRUE(sim) << error;
    const fs::path database = scratch.file("plant.sqlite");
    copySampleOnPort(database, sim->port);

    const fs::path previous = fs::current_path();
    fs::current_path(DERODE_BINARY_DIR); // where the sample's picture directory lies
    ri32test::EnvSetting windir{"WINDIR", std::string(DERODE_BINARY_DIR) + "/samples/plant"};
    mimic::Options options;
    options.database = database;
    options.mimic = "Plant";
    options.outDir = scratch.path() / "out";
    options.modbus = true;
    options.cycles = 2;
    options.intervalMs = 0;
    options.printValues = true;
    options.printRequests = true;
    options.printInvalid = true;
    std::ostringstream report;
    const mimic::Outcome outcome = mimic::render(options, report);
    fs::current_path(previous);
    ASSERT_TRUE(outcome.ok) << joined(outcome.errors);
    EXPECT_TRUE(outcome.warnings.empty()) << joined(outcome.warnings);
    EXPECT_TRUE(fs::exists(options.outDir / "Plant.png"));
    char air[64];
    std::snprintf(
        air, sizeof air, "cycle 2 001:002 1.1.0/250 %.6g\n",
        static_cast<double>(static_cast<float>(std::lround(simulated("001:002", 1, 1, 4) / 0.1) * 0.1)));
    const std::string text = report.str();
    for (const std::string& line :
         {std::string("cycle 1 001:001 unit 1 holding 0 4 ok\n"),
          std::string("cycle 1 001:004 unit 4 discrete 0 3 timeout\n"),
          std::string("cycle 1: 001:004 does not answer: flags 0x800 on 1 parameter view\n"),
          std::string("cycle 1: 001:005 reports an alarm: flags 0x40 on 1 parameter view\n"),
          std::string(air)})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

TEST(FieldbusTables, AMalformedRowIsRefusedAtImportAndTheTableStaysAsItWas) {
    ri32test::ScratchDir scratch;
    const fs::path database = scratch.file("plant.sqlite");
    ri32test::BuildDatabase(scratch, database, {{"MBPOINT", sampleCsv("MBPOINT")}});
    const fs::path bad =
        scratch.write("points.csv", "type_name,par1,par2,par3,area,register,format,word_order,"
                                    "bit_no,scale,bias\n"
                                    "T,1,1,0,holding,0,int16,,,,\n"
                                    "T,1,2,0,coil,0,int16,,,,\n"
                                    "T,1,3,0,input,0,uint32,AB,,,\n");
    const ri32db::Outcome outcome = ri32db::ImportTable(database, "MBPOINT", bad);
    ASSERT_EQ(outcome.errors.size(), 2u) << joined(outcome.errors);
    EXPECT_EQ(outcome.errors[0],
              bad.string() + ":3: format: int16 does not fit a coil: its values are bits (format bit)");
    EXPECT_NE(outcome.errors[1].find(":4: word_order: \"AB\" does not fit uint32"), std::string::npos)
        << outcome.errors[1];
    std::ostringstream exported;
    ASSERT_TRUE(ri32db::ExportTable(database, "MBPOINT", exported).ok());
    std::string sample = sampleCsv("MBPOINT");
    std::string rows = exported.str();
    rows.erase(std::remove(rows.begin(), rows.end(), '\r'), rows.end());
    EXPECT_EQ(rows, sample);
}

TEST(FieldbusTables, DevicesThatBreakTheRulesAreLeftOutAndTheOthersStay) {
    ri32test::ScratchDir scratch;
    const fs::path database = scratch.file("plant.sqlite");
    const std::string header = "address,transport,host,port,device,baud,parity,data_bits,stop_bits,unit,"
                               "timeout_ms,max_block,max_gap\n";
    ri32test::BuildDatabase(
        scratch, database,
        {{"NETCNF", "address,type_name\n001:001,CaseCtl-2\n001:002,CaseCtl-2\n001:003,CaseCtl-2\n"
                    "001:004,CaseCtl-2\n"},
         {"MBDEVICE", header + "001:001,tcp,127.0.0.1,1502,,,,,,1,,,\n"
                               "001:002,tcp,127.0.0.1,1502,,,,,,1,,,\n"
                               "001:003,rtu,,,/dev/ttyX,9600,N,8,1,1,,,\n"
                               "001:004,rtu,,,/dev/ttyX,19200,N,8,1,2,,,\n"
                               "001:009,tcp,127.0.0.1,1502,,,,,,9,,,\n"},
         {"MBPOINT", sampleCsv("MBPOINT")}});
    const fieldbus::FieldMapRead read = fieldbus::readFieldMap(database);
    ASSERT_TRUE(read.map) << joined(read.errors);
    std::vector<std::string> kept;
    for (const auto& [address, device] : read.map->devices)
        kept.push_back(address);
    EXPECT_EQ(kept, (std::vector<std::string>{"001:001", "001:003"}));
    const std::string problems = joined(read.map->problems);
    for (const char* problem :
         {"MBDEVICE row 2 (001:002): unit 1 on tcp 127.0.0.1:1502 is 001:001's; the controller is not polled",
          "MBDEVICE row 4 (001:004): the serial line /dev/ttyX is set as rtu /dev/ttyX 9600 8N1 by 001:003",
          "MBDEVICE row 5 (001:009): no NETCNF row gives this address a controller type"})
        EXPECT_NE(problems.find(problem), std::string::npos) << problem << " in\n" << problems;
}

} // namespace
