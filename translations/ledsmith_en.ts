<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Bright</name>
    <message>
        <source>亮度设置成功!</source>
        <translation>Brightness set successfully!</translation>
    </message>
</context>
<context>
    <name>Catalogue</name>
    <message>
        <source>随机</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>立即显示</source>
        <translation>Show at once</translation>
    </message>
    <message>
        <source>左移</source>
        <translation>Move left</translation>
    </message>
    <message>
        <source>右移</source>
        <translation>Move right</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>左填充</source>
        <translation>Wipe from left</translation>
    </message>
    <message>
        <source>右填充</source>
        <translation>Wipe from right</translation>
    </message>
    <message>
        <source>上填充</source>
        <translation>Wipe from top</translation>
    </message>
    <message>
        <source>下填充</source>
        <translation>Wipe from bottom</translation>
    </message>
    <message>
        <source>从左上角填充</source>
        <translation>Wipe from top left</translation>
    </message>
    <message>
        <source>从左下角填充</source>
        <translation>Wipe from bottom left</translation>
    </message>
    <message>
        <source>从右上角填充</source>
        <translation>Wipe from top right</translation>
    </message>
    <message>
        <source>从右下角填充</source>
        <translation>Wipe from bottom right</translation>
    </message>
    <message>
        <source>两边向中间填充</source>
        <translation>Wipe from both sides to centre</translation>
    </message>
    <message>
        <source>中间向两边填充</source>
        <translation>Wipe from centre to both sides</translation>
    </message>
    <message>
        <source>上下向中间填充</source>
        <translation>Wipe from top and bottom to centre</translation>
    </message>
    <message>
        <source>中间向上下填充</source>
        <translation>Wipe from centre to top and bottom</translation>
    </message>
    <message>
        <source>左右交叉填充</source>
        <translation>Left-right interlace</translation>
    </message>
    <message>
        <source>上下交叉填充</source>
        <translation>Top-bottom interlace</translation>
    </message>
    <message>
        <source>垂直百叶窗</source>
        <translation>Vertical blinds</translation>
    </message>
    <message>
        <source>水平百叶窗</source>
        <translation>Horizontal blinds</translation>
    </message>
    <message>
        <source>中间向四边填充</source>
        <translation>Wipe from centre to four sides</translation>
    </message>
    <message>
        <source>四边向中间填充</source>
        <translation>Wipe from four sides to centre</translation>
    </message>
    <message>
        <source>中间向四角填充</source>
        <translation>Wipe from centre to four corners</translation>
    </message>
    <message>
        <source>四角向中间填充</source>
        <translation>Wipe from four corners to centre</translation>
    </message>
    <message>
        <source>移动特技</source>
        <translation>Moving effects</translation>
    </message>
    <message>
        <source>填充特技(一)</source>
        <translation>Wipe effects (1)</translation>
    </message>
    <message>
        <source>填充特技(二)</source>
        <translation>Wipe effects (2)</translation>
    </message>
    <message>
        <source>填充特技(三)</source>
        <translation>Wipe effects (3)</translation>
    </message>
    <message>
        <source>1(最快)</source>
        <translation>1 (fastest)</translation>
    </message>
    <message>
        <source>16(最慢)</source>
        <translation>16 (slowest)</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>找不到 %1  ,请重新安装!</source>
        <translation>Cannot find %1; please reinstall!</translation>
    </message>
</context>
<context>
    <name>CmdCardSimulate</name>
    <message>
        <source>虚拟显示屏 - %1</source>
        <translation>Virtual sign - %1</translation>
    </message>
</context>
<context>
    <name>CmdFilesCompile</name>
    <message>
        <source>%1 超过 %2 字节, 串口无法发送</source>
        <translation>%1 is larger than %2 bytes and cannot be sent over the serial line</translation>
    </message>
</context>
<context>
    <name>CmdSerialCommands</name>
    <message>
        <source>无法打开扫描参数配置文件 %1 !</source>
        <translation>Cannot open the scan parameter file %1!</translation>
    </message>
</context>
<context>
    <name>CmdUsb</name>
    <message>
        <source>内容文件已不存在, 该窗口导出后没有内容: %1</source>
        <translation>Content file no longer exists; this window is exported empty: %1</translation>
    </message>
</context>
<context>
    <name>ContentCommands</name>
    <message>
        <source>文件属性</source>
        <translation>File properties</translation>
    </message>
    <message>
        <source>字幕属性</source>
        <translation>Subtitle properties</translation>
    </message>
    <message>
        <source>时间属性</source>
        <translation>Clock properties</translation>
    </message>
    <message>
        <source>表盘属性</source>
        <translation>Dial properties</translation>
    </message>
    <message>
        <source>字幕文本</source>
        <translation>Subtitle text</translation>
    </message>
    <message>
        <source>无法读取 %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法保存 %1: %2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
</context>
<context>
    <name>ContentRules</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>特技</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>停留(秒)</source>
        <translation>Stay (s)</translation>
    </message>
    <message>
        <source>总帧数</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>当前帧</source>
        <translation>Current frame</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>紫</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>无法创建文档文件夹 %1</source>
        <translation>Cannot create the document folder %1</translation>
    </message>
    <message>
        <source>文档文件夹 %1 中节目 %2 的 201 个文档名都已占用, 未创建新文档; 请先移走不用的文档</source>
        <translation>All 201 document names of program %2 in the document folder %1 are taken, so no new document was created; please move away documents you no longer use</translation>
    </message>
    <message>
        <source>无法创建文档 %1: %2</source>
        <translation>Cannot create the document %1: %2</translation>
    </message>
    <message>
        <source>无法打开 %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>不是文件</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>不支持的文件类型</source>
        <translation>unsupported file type</translation>
    </message>
    <message>
        <source>图片文件太大</source>
        <translation>the picture file is too large</translation>
    </message>
    <message>
        <source>文档太大</source>
        <translation>the document is too large</translation>
    </message>
    <message>
        <source>文档已损坏 (%1)</source>
        <translation>the document is damaged (%1)</translation>
    </message>
    <message>
        <source>不是 RTF 文档</source>
        <translation>not an RTF document</translation>
    </message>
</context>
<context>
    <name>DeliveryWidgets</name>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
</context>
<context>
    <name>DeviceList</name>
    <message>
        <source>单色</source>
        <translation>Single colour</translation>
    </message>
    <message>
        <source>双基色</source>
        <translation>Dual colour</translation>
    </message>
    <message>
        <source>三基色</source>
        <translation>Full colour</translation>
    </message>
    <message>
        <source>低有效</source>
        <translation>Active low</translation>
    </message>
    <message>
        <source>高有效</source>
        <translation>Active high</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>负极性</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>正极性</source>
        <translation>Positive</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>硬件 V</source>
        <translation>Hardware V</translation>
    </message>
    <message>
        <source>     软件 V</source>
        <translation>     Software V</translation>
    </message>
    <message>
        <source>打开串口: </source>
        <translation>Opening serial port </translation>
    </message>
    <message>
        <source>失败!</source>
        <translation> failed!</translation>
    </message>
    <message>
        <source>查找串口: </source>
        <translation>Searching serial port: </translation>
    </message>
    <message>
        <source>校验出错 %1:%2:%3</source>
        <translation>Checksum error %1:%2:%3</translation>
    </message>
    <message>
        <source>共找到 [ %1  ] 张控制卡.</source>
        <translation>Found [ %1 ] controller card(s).</translation>
    </message>
    <message>
        <source>未找到任何控制卡!</source>
        <translation>No controller card found!</translation>
    </message>
    <message>
        <source>显示屏名称 :    %1</source>
        <translation>Sign name          :    %1</translation>
    </message>
    <message>
        <source>通 信 方 式   :    %1</source>
        <translation>Connection         :    %1</translation>
    </message>
    <message>
        <source>型     号        :    %1</source>
        <translation>Model              :    %1</translation>
    </message>
    <message>
        <source>长                 :    %1</source>
        <translation>Width              :    %1</translation>
    </message>
    <message>
        <source>高                 :    %1</source>
        <translation>Height             :    %1</translation>
    </message>
    <message>
        <source>颜   色          :    %1</source>
        <translation>Colour             :    %1</translation>
    </message>
    <message>
        <source>OE 极性        :    %1</source>
        <translation>OE polarity        :    %1</translation>
    </message>
    <message>
        <source>数 据 极 性  :    %1</source>
        <translation>Data polarity      :    %1</translation>
    </message>
    <message>
        <source>扫 描 参 数  :    %1</source>
        <translation>Scan parameters    :    %1</translation>
    </message>
    <message>
        <source>版   本          :    %1</source>
        <translation>Version            :    %1</translation>
    </message>
    <message>
        <source>序 列 号       :    %1</source>
        <translation>Serial number      :    %1</translation>
    </message>
    <message>
        <source>控制卡时间: %1-%2-%3 , 星期%4  , %5:%6:%7</source>
        <translation>Card time: %1-%2-%3 , %4 , %5:%6:%7</translation>
    </message>
    <message>
        <source>控制卡最大节目数: %1</source>
        <translation>Maximum programs on the card: %1</translation>
    </message>
    <message>
        <source>控制卡内节目数: %1</source>
        <translation>Programs on the card: %1</translation>
    </message>
    <message>
        <source>当前播放节目: %1</source>
        <translation>Program playing: %1</translation>
    </message>
    <message>
        <source>速度: %1 fps</source>
        <translation>Speed: %1 fps</translation>
    </message>
    <message>
        <source>控制卡CPU使用率: %1 %</source>
        <translation>Card CPU load: %1 %</translation>
    </message>
    <message>
        <source>请先选择要获取状态的控制卡</source>
        <translation>Please select the controller card to query first</translation>
    </message>
    <message>
        <source>读取状态数据校验出错,请重试!</source>
        <translation>Checksum error in the status data; please try again!</translation>
    </message>
    <message>
        <source>时间校正成功!</source>
        <translation>Time set successfully!</translation>
    </message>
</context>
<context>
    <name>DocumentCommands</name>
    <message>
        <source>打开文档</source>
        <translation>Open document</translation>
    </message>
</context>
<context>
    <name>Documents</name>
    <message>
        <source>%1 中已没有可用的文档名</source>
        <translation>No free document name left in %1</translation>
    </message>
    <message>
        <source>无法将 %1 复制为 %2</source>
        <translation>Cannot copy %1 to %2</translation>
    </message>
</context>
<context>
    <name>Editing</name>
    <message>
        <source>请先创建显示屏!</source>
        <translation>Please create a sign first!</translation>
    </message>
    <message>
        <source>请先创建节目!</source>
        <translation>Please create a program first!</translation>
    </message>
    <message>
        <source>请先创建窗口!</source>
        <translation>Please create a window first!</translation>
    </message>
    <message>
        <source>节目数量已满!</source>
        <translation>The program list is full!</translation>
    </message>
    <message>
        <source>无节目可删!</source>
        <translation>No program to delete!</translation>
    </message>
    <message>
        <source>窗口数量已满!</source>
        <translation>The window list is full!</translation>
    </message>
    <message>
        <source>无窗口可删!</source>
        <translation>No window to delete!</translation>
    </message>
    <message>
        <source>文件数已满!</source>
        <translation>The file list is full!</translation>
    </message>
    <message>
        <source>无文件可删!</source>
        <translation>No file to delete!</translation>
    </message>
</context>
<context>
    <name>FieldValues</name>
    <message>
        <source>字段 %1 的值有 %2 个字符, 最多 %3 个</source>
        <translation>the value of field %1 has %2 characters, at most %3 are allowed</translation>
    </message>
    <message>
        <source>字段 %1 的值含有换行或控制字符, 值只能是一行文字</source>
        <translation>the value of field %1 contains a line break or control character; a value is one line of text</translation>
    </message>
    <message>
        <source>字段名 &quot;%1&quot; 无效: 只能含字母、数字、_ 和 -</source>
        <translation>invalid field name &quot;%1&quot;: only letters, digits, _ and - are allowed</translation>
    </message>
    <message>
        <source>%1 第 %2 行: %3</source>
        <translation>%1 line %2: %3</translation>
    </message>
    <message>
        <source>不是有效的 UTF-8</source>
        <translation>not valid UTF-8</translation>
    </message>
    <message>
        <source>应为 名称=值</source>
        <translation>expected NAME=VALUE</translation>
    </message>
    <message>
        <source>字段 %1 已有值</source>
        <translation>field %1 is given twice</translation>
    </message>
    <message>
        <source>无法读取 %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 太大, 最多 %2 字节</source>
        <translation>%1 is too large, at most %2 bytes</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>添加文件</source>
        <translation>Add file</translation>
    </message>
    <message>
        <source>删除文件</source>
        <translation>Delete file</translation>
    </message>
    <message>
        <source>移动文件</source>
        <translation>Move file</translation>
    </message>
</context>
<context>
    <name>FileHeader</name>
    <message>
        <source>生成文件失败!</source>
        <translation>Could not generate the files!</translation>
    </message>
</context>
<context>
    <name>Fonts</name>
    <message>
        <source>(系统默认字体)</source>
        <translation>(the system default font)</translation>
    </message>
    <message>
        <source>字体 %1 的替代字体 %2 未安装,改用 %3;在其他电脑上生成的文件可能不同</source>
        <translation>Font %1: its substitute %2 is not installed, using %3; files generated on other computers may differ</translation>
    </message>
    <message>
        <source>字体 %1 未安装,改用 %2;在其他电脑上生成的文件可能不同</source>
        <translation>Font %1 is not installed, using %2; files generated on other computers may differ</translation>
    </message>
    <message>
        <source>(默认)</source>
        <translation>(default)</translation>
    </message>
</context>
<context>
    <name>LedSetting</name>
    <message>
        <source>发送参数成功!</source>
        <translation>Parameters sent successfully!</translation>
    </message>
    <message>
        <source>无法打开扫描参数配置文件 %1 !</source>
        <translation>Cannot open the scan parameter file %1!</translation>
    </message>
    <message>
        <source>1.带载面积</source>
        <translation>1. Supported sizes</translation>
    </message>
    <message>
        <source>单色</source>
        <translation>Single colour</translation>
    </message>
    <message>
        <source>双色</source>
        <translation>Dual colour</translation>
    </message>
    <message>
        <source>三基色</source>
        <translation>Full colour</translation>
    </message>
    <message>
        <source>2.通信方式</source>
        <translation>2. Connections</translation>
    </message>
    <message>
        <source>3.支持窗口数 %1</source>
        <translation>3. Windows supported: %1</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>无法播放节目文件
%1

%2</source>
        <translation>Cannot play the program file
%1

%2</translation>
    </message>
    <message>
        <source>预览 - %1</source>
        <translation>Preview - %1</translation>
    </message>
</context>
<context>
    <name>MainActions</name>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>节目</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>字幕</source>
        <translation>Subtitle</translation>
    </message>
    <message>
        <source>图文</source>
        <translation>Image-text</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>表盘</source>
        <translation>Dial</translation>
    </message>
    <message>
        <source>多功能</source>
        <translation>Multi-function</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>显示比例 (Ctrl + Shift + 滚轮)</source>
        <translation>Zoom (Ctrl + Shift + wheel)</translation>
    </message>
    <message>
        <source>显示比例</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建节目文件(&amp;N)</source>
        <translation>&amp;New project file</translation>
    </message>
    <message>
        <source>打开节目文件(&amp;O)</source>
        <translation>&amp;Open project file</translation>
    </message>
    <message>
        <source>节目文件另存(&amp;A)</source>
        <translation>Save project file &amp;as</translation>
    </message>
    <message>
        <source>导出预览动画…</source>
        <translation>Export preview animation…</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>设置(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>设置屏参(&amp;P)</source>
        <translation>Screen &amp;parameters</translation>
    </message>
    <message>
        <source>亮度调整(&amp;B)</source>
        <translation>&amp;Brightness</translation>
    </message>
    <message>
        <source>校正时间(&amp;T)</source>
        <translation>Set card &amp;time</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
</context>
<context>
    <name>NetworkPort</name>
    <message>
        <source>网络端口的写法是 tcp://主机:端口 或 rfc2217://主机:端口</source>
        <translation>A network port is written tcp://HOST:PORT or rfc2217://HOST:PORT</translation>
    </message>
    <message>
        <source>网络端口缺少主机名</source>
        <translation>The network port has no host name</translation>
    </message>
    <message>
        <source>网络端口缺少端口号 (1-65535)</source>
        <translation>The network port has no port number (1-65535)</translation>
    </message>
    <message>
        <source>网络端口不认识的设置: %1</source>
        <translation>Unknown setting on the network port: %1</translation>
    </message>
    <message>
        <source>latency 取 0 到 60000 毫秒</source>
        <translation>latency takes 0 to 60000 milliseconds</translation>
    </message>
    <message>
        <source>找不到主机 %1: 名称无法解析</source>
        <translation>Host %1 not found: the name cannot be resolved</translation>
    </message>
    <message>
        <source>%1 拒绝连接: 该端口上没有服务在监听</source>
        <translation>%1 refused the connection: nothing listens on that port</translation>
    </message>
    <message>
        <source>%1 在 %2 秒内没有接受连接</source>
        <translation>%1 did not accept the connection within %2 seconds</translation>
    </message>
    <message>
        <source>连接 %1 失败: %2</source>
        <translation>Connecting to %1 failed: %2</translation>
    </message>
    <message>
        <source>%1 在设置串口时断开了连接</source>
        <translation>%1 closed the connection while the line was being set up</translation>
    </message>
    <message>
        <source>%1 拒绝了 RFC 2217 串口控制: 请在服务器上打开 RFC 2217, 或改用 tcp://</source>
        <translation>%1 refused RFC 2217 port control: enable RFC 2217 on the server, or use tcp://</translation>
    </message>
    <message>
        <source>%1 在 %2 秒内没有回答 RFC 2217 串口设置</source>
        <translation>%1 did not answer the RFC 2217 line settings within %2 seconds</translation>
    </message>
    <message>
        <source>波特率 %1</source>
        <translation>baud rate %1</translation>
    </message>
    <message>
        <source>数据位 %1</source>
        <translation>data bits %1</translation>
    </message>
    <message>
        <source>校验 %1</source>
        <translation>parity %1</translation>
    </message>
    <message>
        <source>停止位 %1</source>
        <translation>stop bits %1</translation>
    </message>
    <message>
        <source>%1 没有接受 57600 8N1 的串口设置 (服务器回答: %2)</source>
        <translation>%1 did not accept the line settings 57600 8N1 (the server answered: %2)</translation>
    </message>
    <message>
        <source>与 %1 的连接被对方断开</source>
        <translation>The connection to %1 was closed by the other side</translation>
    </message>
    <message>
        <source>与 %1 的连接中断: %2</source>
        <translation>The connection to %1 broke: %2</translation>
    </message>
</context>
<context>
    <name>Package</name>
    <message>
        <source>无法打开 %1</source>
        <translation>Cannot open %1</translation>
    </message>
    <message>
        <source>%1 不是完整的节目文件</source>
        <translation>%1 is not a complete program file</translation>
    </message>
    <message>
        <source>%1 缺少记录 (%2 / %3)</source>
        <translation>%1 is missing records (%2 / %3)</translation>
    </message>
    <message>
        <source>无法打开 </source>
        <translation>Cannot open </translation>
    </message>
    <message>
        <source>无法创建 %1: %2</source>
        <translation>Cannot create %1: %2</translation>
    </message>
    <message>
        <source>读取 %1 失败</source>
        <translation>Reading %1 failed</translation>
    </message>
    <message>
        <source>写入 %1 失败: %2</source>
        <translation>Writing %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>PanelRules</name>
    <message>
        <source>单色</source>
        <translation>Single colour</translation>
    </message>
    <message>
        <source>双色</source>
        <translation>Dual colour</translation>
    </message>
    <message>
        <source>三基色</source>
        <translation>Full colour</translation>
    </message>
    <message>
        <source>控制器型号</source>
        <translation>Controller model</translation>
    </message>
    <message>
        <source>显示屏规格</source>
        <translation>Sign size</translation>
    </message>
    <message>
        <source>通信模式</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>播放文件</source>
        <translation>Project file</translation>
    </message>
    <message>
        <source>%1 , 波特率 %2</source>
        <translation>%1 , baud rate %2</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>紫</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>1(最快)</source>
        <translation>1 (fastest)</translation>
    </message>
    <message>
        <source>16(最慢)</source>
        <translation>16 (slowest)</translation>
    </message>
    <message>
        <source>静止</source>
        <translation>Still</translation>
    </message>
    <message>
        <source>顺时针转动</source>
        <translation>Turn clockwise</translation>
    </message>
    <message>
        <source>逆时针转动</source>
        <translation>Turn anticlockwise</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>数字</source>
        <translation>Digits</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>不是可识别的图片</source>
        <translation>not a recognised picture</translation>
    </message>
    <message>
        <source>无法解码</source>
        <translation>cannot decode</translation>
    </message>
    <message>
        <source>文件超过 %1 MB</source>
        <translation>the file is larger than %1 MB</translation>
    </message>
    <message>
        <source>图片 %1×%2 像素, 超过 %3 像素的上限</source>
        <translation>the picture is %1×%2 pixels, more than the limit of %3 pixels</translation>
    </message>
    <message>
        <source>动画 %1 帧 × %2×%3 像素, 超过 %4 像素的上限</source>
        <translation>animation of %1 frames × %2×%3 pixels, beyond the limit of %4 pixels</translation>
    </message>
    <message>
        <source>图片已损坏: 数据块超出文件末尾</source>
        <translation>damaged picture: a chunk runs past the end of the file</translation>
    </message>
    <message>
        <source>找不到图片文件</source>
        <translation>the picture file is missing</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>the picture file cannot be read</translation>
    </message>
    <message>
        <source>图片格式不受支持</source>
        <translation>the picture format is not supported</translation>
    </message>
    <message>
        <source>图片数据已损坏</source>
        <translation>the picture data is damaged</translation>
    </message>
</context>
<context>
    <name>PlayerEngine</name>
    <message>
        <source>无节目</source>
        <translation>No program</translation>
    </message>
    <message>
        <source>节目 %1/%2 %3</source>
        <translation>Program %1/%2 %3</translation>
    </message>
    <message>
        <source> · 第 %1/%2 轮</source>
        <translation> · round %1/%2</translation>
    </message>
    <message>
        <source> · 页 %1/%2</source>
        <translation> · page %1/%2</translation>
    </message>
    <message>
        <source> · %1 s</source>
        <translation> · %1 s</translation>
    </message>
</context>
<context>
    <name>PreviewRecorder</name>
    <message>
        <source>录制预览</source>
        <translation>Recording preview</translation>
    </message>
</context>
<context>
    <name>ProgramCommands</name>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>添加节目</source>
        <translation>Add program</translation>
    </message>
    <message>
        <source>删除节目</source>
        <translation>Delete program</translation>
    </message>
    <message>
        <source>播放方式</source>
        <translation>Play mode</translation>
    </message>
    <message>
        <source>边框</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>边框特效</source>
        <translation>Border effect</translation>
    </message>
    <message>
        <source>在当前节目后添加新节目!</source>
        <translation>New program added after the current one!</translation>
    </message>
</context>
<context>
    <name>ProgramFile</name>
    <message>
        <source>生成节目文件失败!</source>
        <translation>Could not generate the program file!</translation>
    </message>
    <message>
        <source>写入 %1 失败: %2</source>
        <translation>Writing %1 failed: %2</translation>
    </message>
    <message>
        <source>节目 %1 不属于任何显示屏</source>
        <translation>Program %1 belongs to no sign</translation>
    </message>
    <message>
        <source>节目 %1 的窗口太多 (%2)</source>
        <translation>Program %1 has too many windows (%2)</translation>
    </message>
    <message>
        <source>无法创建 %1: %2</source>
        <translation>Cannot create %1: %2</translation>
    </message>
</context>
<context>
    <name>ProgramTransfer</name>
    <message>
        <source>%1   ( %2 字节 )</source>
        <translation>%1   ( %2 bytes )</translation>
    </message>
    <message>
        <source>清空控制卡节目的请求未被应答,未发送任何节目</source>
        <translation>The card did not answer the request to clear its programs; no program was sent</translation>
    </message>
    <message>
        <source>%1 开始发送的请求未被应答,未发送</source>
        <translation>The card did not answer the request to start sending %1; not sent</translation>
    </message>
    <message>
        <source>%1 的数据已发完,结束请求未被应答,未完成</source>
        <translation>All data of %1 was sent but the card did not answer the end request; not finished</translation>
    </message>
    <message>
        <source>%1 在第 %2 块 (共 %3 块) 中断,未完成</source>
        <translation>%1 stopped at block %2 (of %3); not finished</translation>
    </message>
    <message>
        <source>准备发送 %1</source>
        <translation>Ready to send %1</translation>
    </message>
    <message>
        <source>当前节目已超出节目最大空间(%1字节),请重新修改后发送!</source>
        <translation>The program is larger than the maximum program space (%1 bytes); please change it and send again!</translation>
    </message>
    <message>
        <source>因 %1 节目过大未能发送!</source>
        <translation>%1 was not sent because the program is too large!</translation>
    </message>
    <message>
        <source>节目 %1 打开失败</source>
        <translation>Program %1 could not be opened</translation>
    </message>
    <message>
        <source>%1 发送成功!</source>
        <translation>%1 sent successfully!</translation>
    </message>
    <message>
        <source>已停止,未发送任何节目</source>
        <translation>Stopped, no program sent</translation>
    </message>
    <message>
        <source>已停止: %1 未发送</source>
        <translation>Stopped: %1 not sent</translation>
    </message>
    <message>
        <source>已停止: %1 已发送 %2 块 (共 %3 块),未完成</source>
        <translation>Stopped: %1 sent %2 of %3 blocks, not complete</translation>
    </message>
    <message>
        <source>%1 个节目已发送, %2 个未发送</source>
        <translation>%1 programs sent, %2 not sent</translation>
    </message>
    <message>
        <source>%1 超出节目最大空间(%2字节)</source>
        <translation>%1 exceeds the maximum program size (%2 bytes)</translation>
    </message>
    <message>
        <source>%1 的节目文件不存在或无法读取: %2</source>
        <translation>The program file of %1 is missing or unreadable: %2</translation>
    </message>
    <message>
        <source>未发送任何节目,控制卡中的节目未被改动:
%1
请修改后重新发送,或取消勾选这些节目。</source>
        <translation>No program was sent and the programs on the card were not changed:
%1
Change these programs and send again, or uncheck them.</translation>
    </message>
</context>
<context>
    <name>ProjectReader</name>
    <message>
        <source>文件已损坏无法识别的格式</source>
        <translation>The file is damaged: unrecognised format</translation>
    </message>
    <message>
        <source>项目文件太大, 无法打开</source>
        <translation>The project file is too large to open</translation>
    </message>
    <message>
        <source>无法识别的版本</source>
        <translation>Unrecognised version</translation>
    </message>
    <message>
        <source>节目 [ %1 ] 窗口 [ %2 ] 超出显示区域, 已移入: %3,%4 %5x%6</source>
        <translation>Program [ %1 ] window [ %2 ] lay outside the display area and was moved inside: %3,%4 %5x%6</translation>
    </message>
</context>
<context>
    <name>ScreenCommands</name>
    <message>
        <source>屏参</source>
        <translation>Screen parameters</translation>
    </message>
</context>
<context>
    <name>ScreenGeneration</name>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>无法替换文件夹 %1: %2</source>
        <translation>Cannot replace the folder %1: %2</translation>
    </message>
    <message>
        <source>%1   ( %2 字节 )</source>
        <translation>%1   ( %2 bytes )</translation>
    </message>
    <message>
        <source>   ( 生成失败 )</source>
        <translation>   ( generation failed )</translation>
    </message>
    <message>
        <source>节目 %1 生成失败</source>
        <translation>Generating program %1 failed</translation>
    </message>
    <message>
        <source>%1: 找不到文件 %2, 已跳过</source>
        <translation>%1: file %2 not found, skipped</translation>
    </message>
    <message>
        <source>已停止生成: %1 个节目已生成, 其余 %2 个节目的文件未改动</source>
        <translation>Generation stopped: %1 programs generated, the files of the other %2 programs are unchanged</translation>
    </message>
</context>
<context>
    <name>ScriptedEdit</name>
    <message>
        <source>脚本编辑</source>
        <translation>Scripted edit</translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>正在通信中,请稍候...</source>
        <translation>Communication in progress, please wait...</translation>
    </message>
    <message>
        <source>通信错误,请检查串口连接!</source>
        <translation>Communication error; please check the serial connection!</translation>
    </message>
    <message>
        <source>无法打开</source>
        <translation>Cannot open </translation>
    </message>
</context>
<context>
    <name>SerialPort</name>
    <message>
        <source>串口 %1 不存在: USB 转串口线已拔出或没有插好, 请插好后重试</source>
        <translation>Serial port %1 does not exist: the USB serial adapter is unplugged or loose; plug it in and try again</translation>
    </message>
    <message>
        <source>串口 %1 不存在</source>
        <translation>Serial port %1 does not exist</translation>
    </message>
    <message>
        <source>没有权限打开串口 %1: 请把当前用户加入 %2 组 (sudo usermod -aG %2 $USER), 然后重新登录</source>
        <translation>No permission to open serial port %1: add your user to the %2 group (sudo usermod -aG %2 $USER), then log in again</translation>
    </message>
    <message>
        <source>串口 %1 正被其他程序占用 (进程 %2), 请先关闭它</source>
        <translation>Serial port %1 is in use by another program (process %2); close it first</translation>
    </message>
    <message>
        <source>串口 %1 正被其他程序占用, 请先关闭它</source>
        <translation>Serial port %1 is in use by another program; close it first</translation>
    </message>
    <message>
        <source>串口 %1 已断开: USB 转串口线被拔出了</source>
        <translation>Serial port %1 is gone: the USB serial adapter was unplugged</translation>
    </message>
    <message>
        <source>串口 %1 已断开: 设备已不存在</source>
        <translation>Serial port %1 is gone: the device no longer exists</translation>
    </message>
</context>
<context>
    <name>TextFields</name>
    <message>
        <source>字段没有值, 未生成也未发送: %1</source>
        <translation>Fields without a value; nothing was compiled or sent: %1</translation>
    </message>
</context>
<context>
    <name>TextRender</name>
    <message>
        <source>无法读取文档 %1: %2</source>
        <translation>Cannot read the document %1: %2</translation>
    </message>
    <message>
        <source>无法读取图片 %1: %2</source>
        <translation>Cannot read the picture %1: %2</translation>
    </message>
</context>
<context>
    <name>UsbSave</name>
    <message>
        <source>但是当前USB设备并非FAT32文件系统,控制卡可能无法识别!</source>
        <translation>but the USB device is not FAT32, so the card may not recognise it!</translation>
    </message>
    <message>
        <source>控制器型号: %1
</source>
        <translation>Controller model: %1
</translation>
    </message>
    <message>
        <source>长:%1      高:%2
</source>
        <translation>Width:%1      Height:%2
</translation>
    </message>
    <message>
        <source>颜色:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>双色
</source>
        <translation>Dual colour
</translation>
    </message>
    <message>
        <source>三基色
</source>
        <translation>Full colour
</translation>
    </message>
    <message>
        <source>单色
</source>
        <translation>Single colour
</translation>
    </message>
    <message>
        <source>OE极性:</source>
        <translation>OE polarity:</translation>
    </message>
    <message>
        <source>高有效</source>
        <translation>Active high</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>低有效</source>
        <translation>Active low</translation>
    </message>
    <message>
        <source>   数据极性:</source>
        <translation>   Data polarity:</translation>
    </message>
    <message>
        <source>正极性
</source>
        <translation>Positive
</translation>
    </message>
    <message>
        <source>默认
</source>
        <translation>Default
</translation>
    </message>
    <message>
        <source>负极性
</source>
        <translation>Negative
</translation>
    </message>
    <message>
        <source>扫描参数: %1</source>
        <translation>Scan parameters: %1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter the password</translation>
    </message>
    <message>
        <source>密码错误!</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>请选择USB设备!</source>
        <translation>Please choose a USB device!</translation>
    </message>
    <message>
        <source>USB设备 %1 已移除,请刷新后重新选择!</source>
        <translation>The USB device %1 was removed; please refresh and choose again!</translation>
    </message>
    <message>
        <source>非FAT32文件系统控制卡可能无法识别,仍然要保存到当前USB设备吗?</source>
        <translation>The card may not recognise a file system other than FAT32. Save to this USB device anyway?</translation>
    </message>
    <message>
        <source>USB设备并非FAT32文件系统</source>
        <translation>The USB device is not FAT32</translation>
    </message>
    <message>
        <source>准备保存到 </source>
        <translation>Ready to save to </translation>
    </message>
    <message>
        <source>扫描参数文件不存在 </source>
        <translation>Scan parameter file missing </translation>
    </message>
    <message>
        <source>节目不存在 </source>
        <translation>Program missing </translation>
    </message>
    <message>
        <source>写入USB设备失败 </source>
        <translation>Writing to the USB device failed </translation>
    </message>
    <message>
        <source>生成文件失败!</source>
        <translation>Could not generate the files!</translation>
    </message>
    <message>
        <source>已保存至 </source>
        <translation>Saved to </translation>
    </message>
    <message>
        <source>已成功保存至:</source>
        <translation>Saved successfully to:</translation>
    </message>
    <message>
        <source>保存节目/设置参数至USB设备</source>
        <translation>Save programs / parameters to a USB device</translation>
    </message>
    <message>
        <source>支持FAT32文件系统</source>
        <translation>FAT32 file systems supported</translation>
    </message>
    <message>
        <source>通过USB设备更新参数时,设置完成后不用发送,直接关闭即可</source>
        <translation>When updating parameters by USB device, there is no need to send: just close when done</translation>
    </message>
    <message>
        <source>屏参设置</source>
        <translation>Screen parameters</translation>
    </message>
    <message>
        <source>亮度调整</source>
        <translation>Brightness</translation>
    </message>
</context>
<context>
    <name>VirtualSign</name>
    <message>
        <source> · 亮度 %1/16</source>
        <translation> · brightness %1/16</translation>
    </message>
    <message>
        <source>等待节目</source>
        <translation>Waiting for programs</translation>
    </message>
</context>
<context>
    <name>WidgetReporter</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>WindowCommands</name>
    <message>
        <source>添加窗口</source>
        <translation>Add window</translation>
    </message>
    <message>
        <source>删除窗口</source>
        <translation>Delete window</translation>
    </message>
    <message>
        <source>窗口位置</source>
        <translation>Window position</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>创建窗口失败</source>
        <translation>Could not create the window</translation>
    </message>
    <message>
        <source>单行文本窗</source>
        <translation>Single-line text window</translation>
    </message>
</context>
<context>
    <name>WindowFile</name>
    <message>
        <source>%1: 每帧 %2 字节, 超过控制卡的 65536 字节, 无法生成</source>
        <translation>%1: %2 bytes per frame, more than the card&apos;s 65536 bytes; cannot generate</translation>
    </message>
    <message>
        <source>%1: 超过 %2 帧, 无法生成</source>
        <translation>%1: more than %2 frames; cannot generate</translation>
    </message>
    <message>
        <source>无法创建 %1</source>
        <translation>Cannot create %1</translation>
    </message>
    <message>
        <source>写入 %1 失败: %2</source>
        <translation>Writing %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>ledsmith::AboutWindow</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>LED显示屏节目编辑软件</source>
        <translation>LED Sign Program Editor</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ledsmith::AttributePanel</name>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
</context>
<context>
    <name>ledsmith::BrightnessWindow</name>
    <message>
        <source>固定亮度</source>
        <translation>Fixed brightness</translation>
    </message>
    <message>
        <source>定时亮度</source>
        <translation>Timed brightness</translation>
    </message>
    <message>
        <source>自动亮度</source>
        <translation>Automatic brightness</translation>
    </message>
    <message>
        <source>显示固定的亮度</source>
        <translation>Show a fixed brightness</translation>
    </message>
    <message>
        <source>根据设置的时间段显示相应的亮度</source>
        <translation>Show the brightness set for each time slot</translation>
    </message>
    <message>
        <source>传感感应环境亮度自动调整显示屏亮度</source>
        <translation>Adjust the sign&apos;s brightness to the ambient light from the sensor</translation>
    </message>
    <message>
        <source>暗</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>亮</source>
        <translation>Bright</translation>
    </message>
    <message>
        <source>定时调整亮度</source>
        <translation>Brightness by time of day</translation>
    </message>
    <message>
        <source>时段%1</source>
        <translation>Slot %1</translation>
    </message>
    <message>
        <source>时段%1开始时间</source>
        <translation>Slot %1 start time</translation>
    </message>
    <message>
        <source>时段%1亮度</source>
        <translation>Slot %1 brightness</translation>
    </message>
    <message>
        <source>自动调整亮度范围</source>
        <translation>Automatic brightness range</translation>
    </message>
    <message>
        <source>最低亮度</source>
        <translation>Minimum brightness</translation>
    </message>
    <message>
        <source>最高亮度</source>
        <translation>Maximum brightness</translation>
    </message>
    <message>
        <source>采集速度</source>
        <translation>Sampling period</translation>
    </message>
    <message>
        <source>(秒)</source>
        <translation>(seconds)</translation>
    </message>
    <message>
        <source>最低亮度不可高于最高亮度 , 最高亮度不可低于最低亮度</source>
        <translation>The minimum brightness cannot be above the maximum, nor the maximum below the minimum</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>正在通信中,请稍后再退出</source>
        <translation>Communication in progress; please wait before closing</translation>
    </message>
</context>
<context>
    <name>ledsmith::ClockPage</name>
    <message>
        <source>显示方式</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>单行</source>
        <translation>Single line</translation>
    </message>
    <message>
        <source>多行</source>
        <translation>Multiple lines</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>显示内容</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>星期</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>格式</source>
        <translation> format</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation> colour</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>ledsmith::DeliveryWindows</name>
    <message>
        <source>窗口</source>
        <translation>Window</translation>
    </message>
</context>
<context>
    <name>ledsmith::DialPage</name>
    <message>
        <source>刻度</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>指针</source>
        <translation>Hands</translation>
    </message>
    <message>
        <source>形状</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>整点刻度</source>
        <translation>Hour marks</translation>
    </message>
    <message>
        <source>分钟刻度</source>
        <translation>Minute marks</translation>
    </message>
    <message>
        <source>时针</source>
        <translation>Hour hand</translation>
    </message>
    <message>
        <source>分针</source>
        <translation>Minute hand</translation>
    </message>
    <message>
        <source>秒针</source>
        <translation>Second hand</translation>
    </message>
</context>
<context>
    <name>ledsmith::DisplayCanvas</name>
    <message>
        <source>Ctrl + 鼠标左键 可拖动编辑窗口</source>
        <translation>Ctrl + left mouse button drags a window</translation>
    </message>
</context>
<context>
    <name>ledsmith::DocumentEditor</name>
    <message>
        <source>文档</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>文档路径</source>
        <translation>Document path</translation>
    </message>
    <message>
        <source>鼠标位置</source>
        <translation>Mouse position</translation>
    </message>
    <message>
        <source>光标位置</source>
        <translation>Cursor position</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>打开(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>另存为(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤消(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>剪切(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>删除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>全选(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>查找(&amp;F)</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>查找下一个(&amp;N)</source>
        <translation>Find &amp;Next</translation>
    </message>
    <message>
        <source>替换(&amp;R)</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>显示(&amp;D)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>工具栏1</source>
        <translation>Toolbar 1</translation>
    </message>
    <message>
        <source>工具栏2</source>
        <translation>Toolbar 2</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>撤消</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>项目符号</source>
        <translation>Bullets</translation>
    </message>
    <message>
        <source>无法读取文档 %1: %2</source>
        <translation>Cannot read the document %1: %2</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>行 %1, 列 %2</source>
        <translation>Line %1, column %2</translation>
    </message>
    <message>
        <source>(已修改)</source>
        <translation> (modified)</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>文件已修改</source>
        <translation>The file has been modified</translation>
    </message>
    <message>
        <source>无法保存 %1: %2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>没有文档路径</source>
        <translation>no document path</translation>
    </message>
    <message>
        <source>已保存!</source>
        <translation>Saved!</translation>
    </message>
    <message>
        <source>文档已修改,是否保存</source>
        <translation>The document has been modified. Save it?</translation>
    </message>
    <message>
        <source>鼠标位置（%1,%2）</source>
        <translation>Mouse position (%1,%2)</translation>
    </message>
</context>
<context>
    <name>ledsmith::EditorSession</name>
    <message>
        <source>添加窗口</source>
        <translation>Add window</translation>
    </message>
    <message>
        <source>无节目,自动创建新节目</source>
        <translation>No program; a new program was created</translation>
    </message>
    <message>
        <source>确定要删除当前节目 [ %1 ] 吗?</source>
        <translation>Delete the current program [ %1 ]?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定要删除当前窗口 [ %1 ] 吗?</source>
        <translation>Delete the current window [ %1 ]?</translation>
    </message>
    <message>
        <source>%1: 字段 {{%2}} 没有值, 按原样显示; 项目保存后, 值写在同名的 .vars 文件里</source>
        <translation>%1: the field {{%2}} has no value and is shown as written; once the project is saved, put values in the .vars file of the same name</translation>
    </message>
    <message>
        <source>%1: 字段 {{%2}} 没有值, 按原样显示; 值写在 %3 里</source>
        <translation>%1: the field {{%2}} has no value and is shown as written; values go in %3</translation>
    </message>
</context>
<context>
    <name>ledsmith::FormatBar</name>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>增大字号</source>
        <translation>Larger font</translation>
    </message>
    <message>
        <source>减小字号</source>
        <translation>Smaller font</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
</context>
<context>
    <name>ledsmith::ImageTextPage</name>
    <message>
        <source>图文</source>
        <translation>Image-text</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>新建文本&amp;</source>
        <translation>New text&amp;</translation>
    </message>
    <message>
        <source>打开文件&amp;</source>
        <translation>Open file&amp;</translation>
    </message>
    <message>
        <source>特技</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>停留 (秒)</source>
        <translation>Stay (s)</translation>
    </message>
    <message>
        <source>当前帧</source>
        <translation>Current frame</translation>
    </message>
    <message>
        <source>总帧数</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>文件已达最大数量!</source>
        <translation>The file list is full!</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>当前编辑文件: %1</source>
        <translation>File being edited: %1</translation>
    </message>
    <message>
        <source>文件已达最大数量! 此窗口最多 %1 个文件, 请先删除一个文件</source>
        <translation>The file list is full! This window takes at most %1 files; delete a file first</translation>
    </message>
</context>
<context>
    <name>ledsmith::InputBox</name>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ledsmith::MainWindow</name>
    <message>
        <source>LED显示屏节目编辑</source>
        <translation>LED Sign Program Editor</translation>
    </message>
    <message>
        <source>节目文件 (*.led)</source>
        <translation>Project files (*.led)</translation>
    </message>
    <message>
        <source>显示屏列表</source>
        <translation>Signs</translation>
    </message>
    <message>
        <source>提示信息</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>系统状态</source>
        <translation>System status</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>找不到 %1  ,请重新安装!</source>
        <translation>Cannot find %1; please reinstall!</translation>
    </message>
    <message>
        <source>无法打开 </source>
        <translation>Cannot open </translation>
    </message>
    <message>
        <source>无法保存 %1
%2</source>
        <translation>Cannot save %1
%2</translation>
    </message>
    <message>
        <source>打开节目文件</source>
        <translation>Open project file</translation>
    </message>
    <message>
        <source>节目文件另存</source>
        <translation>Save project file as</translation>
    </message>
    <message>
        <source>请先创建节目!</source>
        <translation>Please create a program first!</translation>
    </message>
    <message>
        <source>导出预览动画</source>
        <translation>Export preview animation</translation>
    </message>
    <message>
        <source>GIF 动画 (*.gif)</source>
        <translation>GIF animation (*.gif)</translation>
    </message>
    <message>
        <source>预览动画已导出: %1</source>
        <translation>Preview animation exported: %1</translation>
    </message>
    <message>
        <source>无法导出预览动画 %1
%2</source>
        <translation>Cannot export the preview animation %1
%2</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter the password</translation>
    </message>
    <message>
        <source>密码错误!</source>
        <translation>Wrong password!</translation>
    </message>
</context>
<context>
    <name>ledsmith::MessageLog</name>
    <message>
        <source>提示信息</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>清除(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
</context>
<context>
    <name>ledsmith::PlayerWindow</name>
    <message>
        <source>显示屏</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>播放控制</source>
        <translation>Playback controls</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>单步</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>重新开始</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>LED 圆点</source>
        <translation>LED dots</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>置顶</source>
        <translation>Stay on top</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>更多控制</source>
        <translation>More controls</translation>
    </message>
    <message>
        <source>播放状态</source>
        <translation>Playback status</translation>
    </message>
    <message>
        <source> · 已暂停</source>
        <translation> · paused</translation>
    </message>
    <message>
        <source> · 旋转 %1°</source>
        <translation> · rotated %1°</translation>
    </message>
</context>
<context>
    <name>ledsmith::PortBox</name>
    <message>
        <source>ttyUSB0、/dev/pts/3 或 tcp://主机:端口</source>
        <translation>ttyUSB0, /dev/pts/3 or tcp://HOST:PORT</translation>
    </message>
</context>
<context>
    <name>ledsmith::PreviewLauncher</name>
    <message>
        <source>找不到预览程序 %1</source>
        <translation>Cannot find the preview program %1</translation>
    </message>
    <message>
        <source>无法启动预览程序 %1</source>
        <translation>Cannot start the preview program %1</translation>
    </message>
    <message>
        <source>内容文件不存在,预览中这些窗口没有内容: %1</source>
        <translation>Content files missing, these windows preview empty: %1</translation>
    </message>
</context>
<context>
    <name>ledsmith::ProgramPage</name>
    <message>
        <source> 开始</source>
        <translation> start</translation>
    </message>
    <message>
        <source> 结束</source>
        <translation> end</translation>
    </message>
    <message>
        <source>播放方式</source>
        <translation>Play mode</translation>
    </message>
    <message>
        <source>按次数</source>
        <translation>By count</translation>
    </message>
    <message>
        <source>播放次数</source>
        <translation>Play count</translation>
    </message>
    <message>
        <source>按时间(秒)</source>
        <translation>By time (s)</translation>
    </message>
    <message>
        <source>播放时间(秒)</source>
        <translation>Play time (s)</translation>
    </message>
    <message>
        <source>连续播放 (字幕首尾相连,仅单个节目时有效)</source>
        <translation>Play continuously (subtitles joined end to end; only with a single program)</translation>
    </message>
    <message>
        <source>播放时效</source>
        <translation>Valid dates</translation>
    </message>
    <message>
        <source>播放时段</source>
        <translation>Daily hours</translation>
    </message>
    <message>
        <source>显示边框</source>
        <translation>Show border</translation>
    </message>
    <message>
        <source>边框</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>单色</source>
        <translation>Single colour</translation>
    </message>
    <message>
        <source>双色</source>
        <translation>Dual colour</translation>
    </message>
    <message>
        <source>双色边框</source>
        <translation>Dual-colour border</translation>
    </message>
    <message>
        <source>双色边框样式</source>
        <translation>Dual-colour border style</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>Border colour</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>特效</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>边框样式</source>
        <translation>Border style</translation>
    </message>
    <message>
        <source>单色边框样式</source>
        <translation>Single-colour border style</translation>
    </message>
</context>
<context>
    <name>ledsmith::ProgramSendWindow</name>
    <message>
        <source>节目发送</source>
        <translation>Send programs</translation>
    </message>
    <message>
        <source>发送进度</source>
        <translation>Sending progress</translation>
    </message>
    <message>
        <source>百分比</source>
        <translation>Percent</translation>
    </message>
    <message>
        <source>鼠标双击可全选/反选</source>
        <translation>Double-click to select all / none</translation>
    </message>
    <message>
        <source>节目列表</source>
        <translation>Program list</translation>
    </message>
    <message>
        <source>发送前清空控制卡中原有节目</source>
        <translation>Clear the card&apos;s programs before sending</translation>
    </message>
    <message>
        <source>发送完成后自动关闭本窗口</source>
        <translation>Close this window when sending is done</translation>
    </message>
    <message>
        <source>快速模式 (控制卡应答后立即继续)</source>
        <translation>Fast mode (continue as soon as the card answers)</translation>
    </message>
    <message>
        <source>不等满固定的停顿时间;个别控制卡可能跟不上,出错时请取消</source>
        <translation>Does not wait the full fixed pause; some cards cannot keep up, so turn it off if errors occur</translation>
    </message>
    <message>
        <source>发送选中节目</source>
        <translation>Send selected programs</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>检查连接后点击 &quot;发送选中节目&quot; 可继续发送</source>
        <translation>Check the connection, then click &quot;Send selected programs&quot; to continue</translation>
    </message>
    <message>
        <source>正在通信中,请稍后再退出</source>
        <translation>Communication in progress; please wait before closing</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止发送</source>
        <translation>Stop sending</translation>
    </message>
    <message>
        <source>当前块发送完后停止;未发完的节目不算已发送</source>
        <translation>Stops after the current block; a program not sent to the end does not count as sent</translation>
    </message>
    <message>
        <source>以下窗口的内容文件已不存在,发送后这些窗口没有内容:
%1

继续发送?</source>
        <translation>The content files of these windows no longer exist; on the sign these windows will be empty:
%1

Send anyway?</translation>
    </message>
    <message>
        <source>已取消,未发送任何节目</source>
        <translation>Cancelled, no program sent</translation>
    </message>
    <message>
        <source>正在停止,当前块发送完后结束...</source>
        <translation>Stopping after the current block...</translation>
    </message>
    <message>
        <source>点击 &quot;发送选中节目&quot; 可继续发送</source>
        <translation>Click &quot;Send selected programs&quot; to go on sending</translation>
    </message>
</context>
<context>
    <name>ledsmith::ProgressWindow</name>
    <message>
        <source>正在处理...</source>
        <translation>Working...</translation>
    </message>
    <message>
        <source>节目</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>窗口</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>节目进度</source>
        <translation>Program progress</translation>
    </message>
    <message>
        <source>窗口进度</source>
        <translation>Window progress</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止生成</source>
        <translation>Stop generating</translation>
    </message>
    <message>
        <source>停止生成节目文件;未生成完的节目保留上次生成的文件</source>
        <translation>Stop generating the program files; programs not finished keep the files generated last time</translation>
    </message>
</context>
<context>
    <name>ledsmith::ScreenPage</name>
    <message>
        <source>显示屏</source>
        <translation>Sign</translation>
    </message>
    <message>
        <source>设置屏参</source>
        <translation>Screen parameters</translation>
    </message>
</context>
<context>
    <name>ledsmith::ScreenParameterWindow</name>
    <message>
        <source>点击一次,增加/减少8点 ; 拨动鼠标滚轮,实现快速修改 ;</source>
        <translation>Each click adds or removes 8 dots; turn the mouse wheel for quick changes</translation>
    </message>
    <message>
        <source>单色</source>
        <translation>Single colour</translation>
    </message>
    <message>
        <source>双基色</source>
        <translation>Dual colour</translation>
    </message>
    <message>
        <source>三基色</source>
        <translation>Full colour</translation>
    </message>
    <message>
        <source>低有效</source>
        <translation>Active low</translation>
    </message>
    <message>
        <source>高有效</source>
        <translation>Active high</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>负极性</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>正极性</source>
        <translation>Positive</translation>
    </message>
    <message>
        <source>控制器设置</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>控制器型号</source>
        <translation>Controller model</translation>
    </message>
    <message>
        <source>通信模式</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>屏参设置</source>
        <translation>Screen parameters</translation>
    </message>
    <message>
        <source>最大 512</source>
        <translation>Max 512</translation>
    </message>
    <message>
        <source>最大 32</source>
        <translation>Max 32</translation>
    </message>
    <message>
        <source>屏宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>屏高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>OE极性</source>
        <translation>OE polarity</translation>
    </message>
    <message>
        <source>数据极性</source>
        <translation>Data polarity</translation>
    </message>
    <message>
        <source>控制器性能</source>
        <translation>Controller capabilities</translation>
    </message>
    <message>
        <source>扫描参数</source>
        <translation>Scan parameters</translation>
    </message>
    <message>
        <source>发送屏参</source>
        <translation>Send parameters</translation>
    </message>
    <message>
        <source>发送扫描参数</source>
        <translation>Send scan parameters</translation>
    </message>
    <message>
        <source>校正时间</source>
        <translation>Set time</translation>
    </message>
    <message>
        <source>保存 </source>
        <translation>Save </translation>
    </message>
    <message>
        <source>基本参数</source>
        <translation>Basic parameters</translation>
    </message>
    <message>
        <source>控制卡列表</source>
        <translation>Card list</translation>
    </message>
    <message>
        <source>查找控制卡</source>
        <translation>Find cards</translation>
    </message>
    <message>
        <source>获取当前状态</source>
        <translation>Get current status</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>参数回读</source>
        <translation>Read back</translation>
    </message>
    <message>
        <source>最大 %1</source>
        <translation>Max %1</translation>
    </message>
    <message>
        <source>请先选择要获取状态的控制卡</source>
        <translation>Please select the controller card to query first</translation>
    </message>
    <message>
        <source>已保存,是否退出参数设置?</source>
        <translation>Saved. Leave the screen parameters?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>正在通信中,请稍后再退出</source>
        <translation>Communication in progress; please wait before closing</translation>
    </message>
</context>
<context>
    <name>ledsmith::SubtitlePage</name>
    <message>
        <source>字幕</source>
        <translation>Subtitle</translation>
    </message>
    <message>
        <source>打开字幕文档</source>
        <translation>Open subtitle document</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>把未保存的字幕文本保存到另一个文件</source>
        <translation>Save the unsaved subtitle text to another file</translation>
    </message>
    <message>
        <source>字幕文本</source>
        <translation>Subtitle text</translation>
    </message>
    <message>
        <source>不分段</source>
        <translation>No segments</translation>
    </message>
    <message>
        <source>分段,居中</source>
        <translation>Segments, centred</translation>
    </message>
    <message>
        <source>分段,间隔</source>
        <translation>Segments, spaced</translation>
    </message>
    <message>
        <source>靠上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>靠下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>不旋转</source>
        <translation>No rotation</translation>
    </message>
    <message>
        <source>旋转90度</source>
        <translation>Rotate 90°</translation>
    </message>
    <message>
        <source>旋转180度</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>旋转270度</source>
        <translation>Rotate 270°</translation>
    </message>
    <message>
        <source>特技</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>间隔(列)</source>
        <translation>Gap (columns)</translation>
    </message>
    <message>
        <source>停留(秒)</source>
        <translation>Stay (s)</translation>
    </message>
    <message>
        <source>每一行内容的停留时间</source>
        <translation>How long each line stays</translation>
    </message>
    <message>
        <source>分段显示</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>每段内容分开显示</source>
        <translation>Show each segment separately</translation>
    </message>
    <message>
        <source>垂直对齐</source>
        <translation>Vertical alignment</translation>
    </message>
    <message>
        <source>文本旋转</source>
        <translation>Text rotation</translation>
    </message>
    <message>
        <source>无法读取字幕文档 %1: %2</source>
        <translation>Cannot read the subtitle document %1: %2</translation>
    </message>
    <message>
        <source>字幕文档 %1 %2; 修改仍在编辑框中, 请用“另存”保存到其他文件</source>
        <translation>Subtitle document %1 %2; the changes are still in the edit box, please use &quot;Save as&quot; to save them to another file</translation>
    </message>
    <message>
        <source>已不存在, 未保存</source>
        <translation>no longer exists, not saved</translation>
    </message>
    <message>
        <source>无法写入 (%1)</source>
        <translation>cannot be written (%1)</translation>
    </message>
    <message>
        <source>无法写入</source>
        <translation>cannot be written</translation>
    </message>
    <message>
        <source>无法保存 %1: %2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>字幕文本已保存到 %1</source>
        <translation>Subtitle text saved to %1</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>无法打开 %1: 不是文本文档</source>
        <translation>Cannot open %1: not a text document</translation>
    </message>
</context>
<context>
    <name>ledsmith::UsbExportWindow</name>
    <message>
        <source>U盘挂载目录</source>
        <translation>USB stick mount folder</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>更新节目</source>
        <translation>Update programs</translation>
    </message>
    <message>
        <source>屏幕参数</source>
        <translation>Screen parameters</translation>
    </message>
    <message>
        <source>扫描配置</source>
        <translation>Scan configuration</translation>
    </message>
    <message>
        <source>校正时间</source>
        <translation>Set time</translation>
    </message>
    <message>
        <source>亮度调整</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>控制卡升级</source>
        <translation>Card firmware update</translation>
    </message>
    <message>
        <source>鼠标双击可全选/反选</source>
        <translation>Double-click to select all / none</translation>
    </message>
    <message>
        <source>节目列表</source>
        <translation>Program list</translation>
    </message>
    <message>
        <source>清空原节目</source>
        <translation>Clear old programs</translation>
    </message>
    <message>
        <source>更新节目前清空控制卡内原有节目</source>
        <translation>Clear the card&apos;s programs before updating</translation>
    </message>
    <message>
        <source>设置屏参</source>
        <translation>Screen parameters</translation>
    </message>
    <message>
        <source>调整亮度</source>
        <translation>Adjust brightness</translation>
    </message>
    <message>
        <source>校正日期</source>
        <translation>Date to set</translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>请选择USB设备</source>
        <translation>Choose the USB device</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>以下窗口的内容文件已不存在,导出后这些窗口没有内容:
%1

继续导出?</source>
        <translation>The content files of these windows no longer exist; on the sign these windows will be empty:
%1

Export anyway?</translation>
    </message>
    <message>
        <source>已取消,未导出</source>
        <translation>Cancelled, nothing exported</translation>
    </message>
</context>
<context>
    <name>ledsmith::WindowBox</name>
    <message>
        <source>图文窗%1</source>
        <translation>Image-text window %1</translation>
    </message>
    <message>
        <source>图文窗: %1</source>
        <translation>Image-text window: %1</translation>
    </message>
</context>
<context>
    <name>ledsmith::WindowStrip</name>
    <message>
        <source>窗口1</source>
        <translation>Window 1</translation>
    </message>
    <message>
        <source>名称 :</source>
        <translation>Name :</translation>
    </message>
    <message>
        <source>起点X:</source>
        <translation>Start X:</translation>
    </message>
    <message>
        <source>起点Y:</source>
        <translation>Start Y:</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
</context>
</TS>
