<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CatLamp</name>
    <message>
        <source>CAT is off</source>
        <translation>CAT is off</translation>
    </message>
    <message>
        <source>CAT is off while Option is open; it comes back on after it</source>
        <translation>CAT is off while Option is open; it comes back on after it</translation>
    </message>
    <message>
        <source>CAT is switching on</source>
        <translation>CAT is switching on</translation>
    </message>
    <message>
        <source>CAT is switching off</source>
        <translation>CAT is switching off</translation>
    </message>
    <message>
        <source>CAT is on: Velmora tunes the radios</source>
        <translation>CAT is on: Velmora tunes the radios</translation>
    </message>
    <message>
        <source>CAT is on but not tuning: the radios did not open</source>
        <translation>CAT is on but not tuning: the radios did not open</translation>
    </message>
</context>
<context>
    <name>CatSession</name>
    <message>
        <source>The %1 radio does not answer. Check that it is switched on, its cable and its CAT settings; Velmora keeps trying.</source>
        <translation>The %1 radio does not answer. Check that it is switched on, its cable and its CAT settings; Velmora keeps trying.</translation>
    </message>
</context>
<context>
    <name>CollectedErrors</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>ContactLog</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Cannot write &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>it does not end as an ADIF file does (no &lt;EOH&gt; or &lt;EOR&gt; near its end); rename it, and Velmora starts a new one</source>
        <translation>it does not end as an ADIF file does (no &lt;EOH&gt; or &lt;EOR&gt; near its end); rename it, and Velmora starts a new one</translation>
    </message>
    <message>
        <source>its text is not valid in its encoding</source>
        <translation>its text is not valid in its encoding</translation>
    </message>
</context>
<context>
    <name>HubSettings</name>
    <message>
        <source>Velmora does not share the radios with other programs on port %1: one of the station&apos;s radios is NET rigctl at %2, and Velmora would talk to itself. Choose another port in Option, page Share, for example %3.</source>
        <translation>Velmora does not share the radios with other programs on port %1: one of the station&apos;s radios is NET rigctl at %2, and Velmora would talk to itself. Choose another port in Option, page Share, for example %3.</translation>
    </message>
</context>
<context>
    <name>LinkLoss</name>
    <message>
        <source>%1 answers again and its transmitter is unkeyed: tuning goes on.</source>
        <translation>%1 answers again and its transmitter is unkeyed: tuning goes on.</translation>
    </message>
    <message>
        <source>%1 answers again: tuning goes on.</source>
        <translation>%1 answers again: tuning goes on.</translation>
    </message>
    <message>
        <source> Its transmitter may still be keyed: unkey it at the radio if it is; Velmora unkeys it first when it answers again.</source>
        <translation> Its transmitter may still be keyed: unkey it at the radio if it is; Velmora unkeys it first when it answers again.</translation>
    </message>
    <message>
        <source>%1 does not answer%2.%4 Velmora opens it again every %3 s and says when it answers.</source>
        <translation>%1 does not answer%2.%4 Velmora opens it again every %3 s and says when it answers.</translation>
    </message>
</context>
<context>
    <name>ListeningNotice</name>
    <message>
        <source>No satellite or range rate has been read from the tracking program yet.

Velmora reads &quot;Satellite&quot; and &quot;RangeRate&quot; from the key %1 (Option, page Tracking), kept on this system in the file %2.

Publish them there with Velmora&apos;s own Tracking window (menu Tracking, Ctrl+T): pick the satellite and press Follow. Or run velmora-tracker in a terminal, for example:
%3</source>
        <translation>No satellite or range rate has been read from the tracking program yet.

Velmora reads &quot;Satellite&quot; and &quot;RangeRate&quot; from the key %1 (Option, page Tracking), kept on this system in the file %2.

Publish them there with Velmora&apos;s own Tracking window (menu Tracking, Ctrl+T): pick the satellite and press Follow. Or run velmora-tracker in a terminal, for example:
%3</translation>
    </message>
</context>
<context>
    <name>NoticeLine</name>
    <message>
        <source>Dismiss this notice</source>
        <translation>Dismiss this notice</translation>
    </message>
</context>
<context>
    <name>QtMessageService</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>RigctlServer</name>
    <message>
        <source>Velmora does not share the radios with other programs: port %1 (%2) cannot be used: %3. Choose another port in Option, page Share, for example %4.</source>
        <translation>Velmora does not share the radios with other programs: port %1 (%2) cannot be used: %3. Choose another port in Option, page Share, for example %4.</translation>
    </message>
</context>
<context>
    <name>StationHub</name>
    <message>
        <source>Velmora does not share the radios with other programs: &quot;%1&quot; port %2 is no address to listen on. Choose another in Option, page Share, for example 127.0.0.1 port 4534.</source>
        <translation>Velmora does not share the radios with other programs: &quot;%1&quot; port %2 is no address to listen on. Choose another in Option, page Share, for example 127.0.0.1 port 4534.</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>no transceiver set up in Option</source>
        <translation>no transceiver set up in Option</translation>
    </message>
    <message>
        <source>CAT off: </source>
        <translation>CAT off: </translation>
    </message>
    <message>
        <source>CAT switching on: </source>
        <translation>CAT switching on: </translation>
    </message>
    <message>
        <source>CAT switching off: </source>
        <translation>CAT switching off: </translation>
    </message>
    <message>
        <source>CAT paused while Option is open: </source>
        <translation>CAT paused while Option is open: </translation>
    </message>
    <message>
        <source>CAT on: </source>
        <translation>CAT on: </translation>
    </message>
    <message>
        <source>CAT on, not tuning: %1 did not open</source>
        <translation>CAT on, not tuning: %1 did not open</translation>
    </message>
    <message>
        <source>No satellite published</source>
        <translation>No satellite published</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>Range rate </source>
        <translation>Range rate </translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Product: </source>
        <translation>Product: </translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Contact log: %1
Settings: %2</source>
        <translation>Contact log: %1
Settings: %2</translation>
    </message>
</context>
<context>
    <name>TCustomTransceiver</name>
    <message>
        <source>Comm Port ---- Open ERROR </source>
        <translation>Comm Port ---- Open ERROR </translation>
    </message>
    <message>
        <source>%1 has no CTCSS tone of %2 Hz: it sends without a tone.</source>
        <translation>%1 has no CTCSS tone of %2 Hz: it sends without a tone.</translation>
    </message>
    <message>
        <source>%1 cannot send the activation tone of %2 Hz, so the transmitter is not keyed.</source>
        <translation>%1 cannot send the activation tone of %2 Hz, so the transmitter is not keyed.</translation>
    </message>
    <message>
        <source>Addressは、2桁以内で指定してください</source>
        <translation>Enter the address in two digits at most.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid address: give one or two hexadecimal digits</source>
        <translation>&apos;%1&apos; is not a valid address: give one or two hexadecimal digits</translation>
    </message>
</context>
<context>
    <name>TElementUpdateBar</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 done (%2)</source>
        <translation>%1 done (%2)</translation>
    </message>
    <message>
        <source>%1 %2 of %3</source>
        <translation>%1 %2 of %3</translation>
    </message>
    <message>
        <source>Updating elements, %1 of %2 sources done: %3</source>
        <translation>Updating elements, %1 of %2 sources done: %3</translation>
    </message>
    <message>
        <source>&amp;Update elements</source>
        <translation>&amp;Update elements</translation>
    </message>
    <message>
        <source>Downloads the element files as &quot;velmora-tracker update&quot; does</source>
        <translation>Downloads the element files as &quot;velmora-tracker update&quot; does</translation>
    </message>
    <message>
        <source>Updating elements…</source>
        <translation>Updating elements…</translation>
    </message>
    <message>
        <source>No element sources left: add one with &quot;velmora-tracker update --source NAME=URL&quot;.</source>
        <translation>No element sources left: add one with &quot;velmora-tracker update --source NAME=URL&quot;.</translation>
    </message>
    <message>
        <source>Elements not updated: %1</source>
        <translation>Elements not updated: %1</translation>
    </message>
</context>
<context>
    <name>TFt847</name>
    <message>
        <source>The FT-847 cannot tune %1: nothing is sent.</source>
        <translation>The FT-847 cannot tune %1: nothing is sent.</translation>
    </message>
</context>
<context>
    <name>THamlib</name>
    <message>
        <source>Comm Port ---- Open ERROR 
%1 on %2: %3</source>
        <translation>Comm Port ---- Open ERROR 
%1 on %2: %3</translation>
    </message>
    <message>
        <source>%1 on %2 serves the current VFO only, so the uplink cannot be set or read: start rigctld with --vfo (-o) for one radio working both sides, or use the Satellite stage, where the downlink is still tuned.</source>
        <translation>%1 on %2 serves the current VFO only, so the uplink cannot be set or read: start rigctld with --vfo (-o) for one radio working both sides, or use the Satellite stage, where the downlink is still tuned.</translation>
    </message>
    <message>
        <source>%1 on %2: reopening failed: %3</source>
        <translation>%1 on %2: reopening failed: %3</translation>
    </message>
    <message>
        <source>%1 on %2: %3 failed: %4</source>
        <translation>%1 on %2: %3 failed: %4</translation>
    </message>
    <message>
        <source>%1 on %2: reading the frequency failed: %3</source>
        <translation>%1 on %2: reading the frequency failed: %3</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Velmora Help</source>
        <translation>Velmora Help</translation>
    </message>
</context>
<context>
    <name>TIcom</name>
    <message>
        <source>%1 refused &quot;%2&quot; (%3): it answered NG.</source>
        <translation>%1 refused &quot;%2&quot; (%3): it answered NG.</translation>
    </message>
</context>
<context>
    <name>TMain</name>
    <message>
        <source>Velmora on CALSAT32</source>
        <translation>Velmora on CALSAT32</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satellite</translation>
    </message>
    <message>
        <source>&amp;CAT On</source>
        <translation>&amp;CAT On</translation>
    </message>
    <message>
        <source>Cat Off</source>
        <translation>Cat Off</translation>
    </message>
    <message>
        <source>UpLink</source>
        <translation>UpLink</translation>
    </message>
    <message>
        <source>Downlink</source>
        <translation>Downlink</translation>
    </message>
    <message>
        <source>Adjust</source>
        <translation>Adjust</translation>
    </message>
    <message>
        <source>&amp;Mode</source>
        <translation>&amp;Mode</translation>
    </message>
    <message>
        <source>PL Tone</source>
        <translation>PL Tone</translation>
    </message>
    <message>
        <source>&amp;Loop Test</source>
        <translation>&amp;Loop Test</translation>
    </message>
    <message>
        <source>LoopTestOff</source>
        <translation>LoopTestOff</translation>
    </message>
    <message>
        <source>&amp;Activate</source>
        <translation>&amp;Activate</translation>
    </message>
    <message>
        <source>ActivateOff</source>
        <translation>ActivateOff</translation>
    </message>
    <message>
        <source>&amp;Beacon</source>
        <translation>&amp;Beacon</translation>
    </message>
    <message>
        <source>&amp;Uplink</source>
        <translation>&amp;Uplink</translation>
    </message>
    <message>
        <source>&amp;Downlink</source>
        <translation>&amp;Downlink</translation>
    </message>
    <message>
        <source>&amp;Satellite</source>
        <translation>&amp;Satellite</translation>
    </message>
    <message>
        <source>&amp;QSO Data</source>
        <translation>&amp;QSO Data</translation>
    </message>
    <message>
        <source>&amp;Write</source>
        <translation>&amp;Write</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation>Ctrl+H</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>CAT is on again after Option: %1.</source>
        <translation>CAT is on again after Option: %1.</translation>
    </message>
    <message>
        <source>CAT did not come back on after Option: %1 did not open. Check the settings and press CAT On.</source>
        <translation>CAT did not come back on after Option: %1 did not open. Check the settings and press CAT On.</translation>
    </message>
    <message>
        <source>the transceiver</source>
        <translation>the transceiver</translation>
    </message>
    <message>
        <source>CAT stays off: the satellite changed while Option was open. Press CAT On to tune %1.</source>
        <translation>CAT stays off: the satellite changed while Option was open. Press CAT On to tune %1.</translation>
    </message>
    <message>
        <source>the next one</source>
        <translation>the next one</translation>
    </message>
    <message>
        <source>The contact log &quot;%1&quot; cannot be read: %2.
Contacts logged now are kept and saved when the program closes; that file is not replaced.</source>
        <translation>The contact log &quot;%1&quot; cannot be read: %2.
Contacts logged now are kept and saved when the program closes; that file is not replaced.</translation>
    </message>
    <message>
        <source>The contact &quot;%1&quot; went to &quot;%2&quot; without a call sign: its first word &quot;%3&quot; does not read as one (letters and digits, at least one of each, with an optional &quot;/&quot; part, such as JA1ABC or JA1ABC/P). Type the call sign first: LoTW and the logging programs need it in the record. This is said once.</source>
        <translation>The contact &quot;%1&quot; went to &quot;%2&quot; without a call sign: its first word &quot;%3&quot; does not read as one (letters and digits, at least one of each, with an optional &quot;/&quot; part, such as JA1ABC or JA1ABC/P). Type the call sign first: LoTW and the logging programs need it in the record. This is said once.</translation>
    </message>
    <message>
        <source>The contact waits and is written with the next one</source>
        <translation>The contact waits and is written with the next one</translation>
    </message>
    <message>
        <source>The %1 contacts not yet in it wait and are written with the next one</source>
        <translation>The %1 contacts not yet in it wait and are written with the next one</translation>
    </message>
    <message>
        <source>%1.
%2; every contact is in the day&apos;s log as well, which &quot;velmora-tracker adif&quot; turns into ADIF.</source>
        <translation>%1.
%2; every contact is in the day&apos;s log as well, which &quot;velmora-tracker adif&quot; turns into ADIF.</translation>
    </message>
    <message>
        <source>The contact log &quot;%1&quot; could not be read, so the contacts of this run were saved to &quot;%2&quot;.</source>
        <translation>The contact log &quot;%1&quot; could not be read, so the contacts of this run were saved to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source> information is invalid</source>
        <translation> information is invalid</translation>
    </message>
    <message>
        <source>On the radio: %1 Hz (%2 converter, %3)</source>
        <translation>On the radio: %1 Hz (%2 converter, %3)</translation>
    </message>
</context>
<context>
    <name>TOptions</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Transceiver</source>
        <translation>Transceiver</translation>
    </message>
    <message>
        <source>Tuning</source>
        <translation>Tuning</translation>
    </message>
    <message>
        <source>Look-ahead Doppler: correct for the moment each frame reaches the radio</source>
        <translation>Look-ahead Doppler: correct for the moment each frame reaches the radio</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Tracking program&apos;s &amp;key below HKEY_CURRENT_USER</source>
        <translation>Tracking program&apos;s &amp;key below HKEY_CURRENT_USER</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消し</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Transceiver 1</source>
        <translation>Transceiver 1</translation>
    </message>
    <message>
        <source>Transceiver 2</source>
        <translation>Transceiver 2</translation>
    </message>
    <message>
        <source>CALSAT32 and velmora-tracker (set, pass, track, wine) publish the satellite and its range rate under %1 unless told another key; on this system the registry is the file %2.</source>
        <translation>CALSAT32 and velmora-tracker (set, pass, track, wine) publish the satellite and its range rate under %1 unless told another key; on this system the registry is the file %2.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Language of the windows</source>
        <translation>&amp;Language of the windows</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>System follows the desktop: Velmora&apos;s own texts under a Japanese locale, English under any other. The choice applies from Velmora&apos;s next start.</source>
        <translation>System follows the desktop: Velmora&apos;s own texts under a Japanese locale, English under any other. The choice applies from Velmora&apos;s next start.</translation>
    </message>
</context>
<context>
    <name>TRotatorLine</name>
    <message>
        <source>azimuth %1, elevation %2°</source>
        <translation>azimuth %1, elevation %2°</translation>
    </message>
    <message>
        <source>Rotator not used: %1 (velmora-tracker rotator shows and saves its settings)</source>
        <translation>Rotator not used: %1 (velmora-tracker rotator shows and saves its settings)</translation>
    </message>
    <message>
        <source>Rotator</source>
        <translation>Rotator</translation>
    </message>
    <message>
        <source>Park</source>
        <translation>Park</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stops the rotator and sends it to its park position</source>
        <translation>Stops the rotator and sends it to its park position</translation>
    </message>
    <message>
        <source>opening…</source>
        <translation>opening…</translation>
    </message>
    <message>
        <source>Sends the rotator to %1</source>
        <translation>Sends the rotator to %1</translation>
    </message>
    <message>
        <source>No park position: the antennas stay (velmora-tracker rotator --park AZ,EL sets one)</source>
        <translation>No park position: the antennas stay (velmora-tracker rotator --park AZ,EL sets one)</translation>
    </message>
    <message>
        <source>not driven</source>
        <translation>not driven</translation>
    </message>
    <message>
        <source>not answering</source>
        <translation>not answering</translation>
    </message>
    <message>
        <source>at </source>
        <translation>at </translation>
    </message>
    <message>
        <source>position unknown</source>
        <translation>position unknown</translation>
    </message>
    <message>
        <source>target </source>
        <translation>target </translation>
    </message>
    <message>
        <source>no target</source>
        <translation>no target</translation>
    </message>
    <message>
        <source>Follow a satellite to point the antennas.</source>
        <translation>Follow a satellite to point the antennas.</translation>
    </message>
    <message>
        <source>%1: no pass within a day</source>
        <translation>%1: no pass within a day</translation>
    </message>
    <message>
        <source> (shown only: Follow points the antennas)</source>
        <translation> (shown only: Follow points the antennas)</translation>
    </message>
</context>
<context>
    <name>TSatTransceiver</name>
    <message>
        <source>%1: unknown model &quot;%2&quot;. Choose a model listed in Option.</source>
        <translation>%1: unknown model &quot;%2&quot;. Choose a model listed in Option.</translation>
    </message>
    <message>
        <source>CAT is off while %1 does not answer: its transmitter may still be keyed, and Velmora can no longer unkey it. Unkey it at the radio.</source>
        <translation>CAT is off while %1 does not answer: its transmitter may still be keyed, and Velmora can no longer unkey it. Unkey it at the radio.</translation>
    </message>
    <message>
        <source> (%1 through its %2 converter, %3)</source>
        <translation> (%1 through its %2 converter, %3)</translation>
    </message>
    <message>
        <source>%1 cannot transmit on %2, so Velmora does not send it that uplink; the downlink goes on being tuned.</source>
        <translation>%1 cannot transmit on %2, so Velmora does not send it that uplink; the downlink goes on being tuned.</translation>
    </message>
    <message>
        <source>%1 cannot receive %2, so Velmora does not send it that downlink; the uplink goes on being tuned.</source>
        <translation>%1 cannot receive %2, so Velmora does not send it that downlink; the uplink goes on being tuned.</translation>
    </message>
    <message>
        <source> Set the upconverter it transmits through as its transmit converter in Option.</source>
        <translation> Set the upconverter it transmits through as its transmit converter in Option.</translation>
    </message>
    <message>
        <source> Set the LNB or downconverter it receives through as its receive converter in Option.</source>
        <translation> Set the LNB or downconverter it receives through as its receive converter in Option.</translation>
    </message>
</context>
<context>
    <name>TSharePage</name>
    <message>
        <source>Share the radios with other programs</source>
        <translation>Share the radios with other programs</translation>
    </message>
    <message>
        <source>&amp;Address</source>
        <translation>&amp;Address</translation>
    </message>
    <message>
        <source>&amp;Port</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>A logger set up for Hamlib&apos;s NET rigctl (model 2) at this address reads the downlink, and the uplink as split; it cannot tune the radios. An empty address is this machine only.</source>
        <translation>A logger set up for Hamlib&apos;s NET rigctl (model 2) at this address reads the downlink, and the uplink as split; it cannot tune the radios. An empty address is this machine only.</translation>
    </message>
    <message>
        <source>Wavelog / Cloudlog</source>
        <translation>Wavelog / Cloudlog</translation>
    </message>
    <message>
        <source>Site&apos;s a&amp;ddress</source>
        <translation>Site&apos;s a&amp;ddress</translation>
    </message>
    <message>
        <source>API &amp;key</source>
        <translation>API &amp;key</translation>
    </message>
    <message>
        <source>&amp;Radio name</source>
        <translation>&amp;Radio name</translation>
    </message>
    <message>
        <source>While CAT is on, the site&apos;s radio list shows the frequencies and modes tuned. Empty address: off.</source>
        <translation>While CAT is on, the site&apos;s radio list shows the frequencies and modes tuned. Empty address: off.</translation>
    </message>
</context>
<context>
    <name>TSkyPlot</name>
    <message>
        <source>AOS %1</source>
        <translation>AOS %1</translation>
    </message>
    <message>
        <source>LOS %1</source>
        <translation>LOS %1</translation>
    </message>
</context>
<context>
    <name>TStationDialog</name>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>35.68 (north positive)</source>
        <translation>35.68 (north positive)</translation>
    </message>
    <message>
        <source>139.77 (east positive)</source>
        <translation>139.77 (east positive)</translation>
    </message>
    <message>
        <source>PM95vq (instead of the degrees)</source>
        <translation>PM95vq (instead of the degrees)</translation>
    </message>
    <message>
        <source>&amp;Latitude (°)</source>
        <translation>&amp;Latitude (°)</translation>
    </message>
    <message>
        <source>L&amp;ongitude (°)</source>
        <translation>L&amp;ongitude (°)</translation>
    </message>
    <message>
        <source>Lo&amp;cator</source>
        <translation>Lo&amp;cator</translation>
    </message>
    <message>
        <source>&amp;Height (m)</source>
        <translation>&amp;Height (m)</translation>
    </message>
    <message>
        <source>Saved in %1, read by the terminal tracker too.</source>
        <translation>Saved in %1, read by the terminal tracker too.</translation>
    </message>
    <message>
        <source>The saved station could not be read: %1</source>
        <translation>The saved station could not be read: %1</translation>
    </message>
    <message>
        <source>give the latitude and the longitude, or a locator</source>
        <translation>give the latitude and the longitude, or a locator</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Not saved: %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TTrackingWindow</name>
    <message>
        <source>always in sight</source>
        <translation>always in sight</translation>
    </message>
    <message>
        <source> (up)</source>
        <translation> (up)</translation>
    </message>
    <message>
        <source> (in %1)</source>
        <translation> (in %1)</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source> h</source>
        <translation> h</translation>
    </message>
    <message>
        <source>Only satellites Velmora can tune</source>
        <translation>Only satellites Velmora can tune</translation>
    </message>
    <message>
        <source>Those Satellite.xml lists and those SatNOGS DB&apos;s downloaded plans give</source>
        <translation>Those Satellite.xml lists and those SatNOGS DB&apos;s downloaded plans give</translation>
    </message>
    <message>
        <source>&amp;Later passes</source>
        <translation>&amp;Later passes</translation>
    </message>
    <message>
        <source>A row for every pass within the hours ahead, not only the next one</source>
        <translation>A row for every pass within the hours ahead, not only the next one</translation>
    </message>
    <message>
        <source>Minimum &amp;elevation</source>
        <translation>Minimum &amp;elevation</translation>
    </message>
    <message>
        <source>&amp;Hours ahead</source>
        <translation>&amp;Hours ahead</translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation>Satellite</translation>
    </message>
    <message>
        <source>AOS</source>
        <translation>AOS</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Highest</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>AOS az</source>
        <translation>AOS az</translation>
    </message>
    <message>
        <source>LOS az</source>
        <translation>LOS az</translation>
    </message>
    <message>
        <source>Az</source>
        <translation>Az</translation>
    </message>
    <message>
        <source>El</source>
        <translation>El</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Highest elevation</source>
        <translation>Highest elevation</translation>
    </message>
    <message>
        <source>Azimuth at AOS</source>
        <translation>Azimuth at AOS</translation>
    </message>
    <message>
        <source>Azimuth at LOS</source>
        <translation>Azimuth at LOS</translation>
    </message>
    <message>
        <source>Azimuth now</source>
        <translation>Azimuth now</translation>
    </message>
    <message>
        <source>Elevation now</source>
        <translation>Elevation now</translation>
    </message>
    <message>
        <source>&amp;Follow</source>
        <translation>&amp;Follow</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation>&amp;Automatic</translation>
    </message>
    <message>
        <source>Follows the ticked satellites pass after pass</source>
        <translation>Follows the ticked satellites pass after pass</translation>
    </message>
    <message>
        <source>S&amp;tation…</source>
        <translation>S&amp;tation…</translation>
    </message>
    <message>
        <source>Passes not searched: %1</source>
        <translation>Passes not searched: %1</translation>
    </message>
    <message>
        <source>Elements %1 old: positions and Doppler drift; update the elements</source>
        <translation>Elements %1 old: positions and Doppler drift; update the elements</translation>
    </message>
    <message>
        <source>Plan from %1; an entry in Satellite.xml would win</source>
        <translation>Plan from %1; an entry in Satellite.xml would win</translation>
    </message>
    <message>
        <source>No satellite picked</source>
        <translation>No satellite picked</translation>
    </message>
    <message>
        <source>%1 km</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <source>%1 m/s</source>
        <translation>%1 m/s</translation>
    </message>
    <message>
        <source>no plan to tune</source>
        <translation>no plan to tune</translation>
    </message>
    <message>
        <source>no %1 in its plan</source>
        <translation>no %1 in its plan</translation>
    </message>
    <message>
        <source>%1 at %2 MHz</source>
        <translation>%1 at %2 MHz</translation>
    </message>
    <message>
        <source>No plan to tune: neither Satellite.xml nor SatNOGS DB&apos;s downloaded plans give one</source>
        <translation>No plan to tune: neither Satellite.xml nor SatNOGS DB&apos;s downloaded plans give one</translation>
    </message>
    <message>
        <source>Automatic resumed at start: it was on when Velmora closed.</source>
        <translation>Automatic resumed at start: it was on when Velmora closed.</translation>
    </message>
    <message>
        <source>%1 Automatic switched to %2</source>
        <translation>%1 Automatic switched to %2</translation>
    </message>
    <message>
        <source>Not following: %1</source>
        <translation>Not following: %1</translation>
    </message>
    <message>
        <source>Follow resumed at start: %1 was followed when Velmora closed.</source>
        <translation>Follow resumed at start: %1 was followed when Velmora closed.</translation>
    </message>
    <message>
        <source>Follow of %1 not resumed: it is not in the table.</source>
        <translation>Follow of %1 not resumed: it is not in the table.</translation>
    </message>
    <message>
        <source>Stopped following %1; the last values stay in place.</source>
        <translation>Stopped following %1; the last values stay in place.</translation>
    </message>
    <message>
        <source>Another tracking program writes %1: Follow stopped.</source>
        <translation>Another tracking program writes %1: Follow stopped.</translation>
    </message>
    <message>
        <source>Follow stopped: %1</source>
        <translation>Follow stopped: %1</translation>
    </message>
    <message>
        <source>Following %1: RangeRate %2 m/s written at %3</source>
        <translation>Following %1: RangeRate %2 m/s written at %3</translation>
    </message>
    <message>
        <source>Elements: %1 sets, the oldest used %2 old</source>
        <translation>Elements: %1 sets, the oldest used %2 old</translation>
    </message>
    <message>
        <source>Elements: %1 sets</source>
        <translation>Elements: %1 sets</translation>
    </message>
    <message>
        <source>Elements older than %1 days: positions and Doppler drift. Update elements fetches fresh ones.</source>
        <translation>Elements older than %1 days: positions and Doppler drift. Update elements fetches fresh ones.</translation>
    </message>
    <message>
        <source>Station: %1</source>
        <translation>Station: %1</translation>
    </message>
    <message>
        <source>Station: not set</source>
        <translation>Station: not set</translation>
    </message>
</context>
<context>
    <name>TfrmTrcv</name>
    <message>
        <source>Transceiver #</source>
        <translation>Transceiver #</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Display name</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>Maker</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>BaudRate</source>
        <translation>BaudRate</translation>
    </message>
    <message>
        <source>DataSize=%1, Parity=%2, StopBit=%3, FlowControle=%4, Command=%5, Delimiter=%6</source>
        <translation>DataSize=%1, Parity=%2, StopBit=%3, FlowControle=%4, Command=%5, Delimiter=%6</translation>
    </message>
    <message>
        <source>アドレスは、2桁の16進数で入力してください</source>
        <translation>Enter the address as two hexadecimal digits.</translation>
    </message>
    <message>
        <source>RX LO, MHz</source>
        <translation>RX LO, MHz</translation>
    </message>
    <message>
        <source>The local oscillator of the LNB or downconverter this radio receives through, in MHz with up to five decimals (9750 for a QO-100 LNB); 0 or empty: none. The tuning window shows the satellite&apos;s frequency.</source>
        <translation>The local oscillator of the LNB or downconverter this radio receives through, in MHz with up to five decimals (9750 for a QO-100 LNB); 0 or empty: none. The tuning window shows the satellite&apos;s frequency.</translation>
    </message>
    <message>
        <source>0 = none</source>
        <translation>0 = none</translation>
    </message>
    <message>
        <source>RX radio tunes</source>
        <translation>RX radio tunes</translation>
    </message>
    <message>
        <source>What the radio tunes: satellite − LO (an LNB, most converters), or LO − satellite (a converter mixing from above: the dial runs the other way and USB and LSB, CW and CW-R change places).</source>
        <translation>What the radio tunes: satellite − LO (an LNB, most converters), or LO − satellite (a converter mixing from above: the dial runs the other way and USB and LSB, CW and CW-R change places).</translation>
    </message>
    <message>
        <source>satellite − LO</source>
        <translation>satellite − LO</translation>
    </message>
    <message>
        <source>LO − satellite</source>
        <translation>LO − satellite</translation>
    </message>
    <message>
        <source>TX LO, MHz</source>
        <translation>TX LO, MHz</translation>
    </message>
    <message>
        <source>The local oscillator of the upconverter or transverter this radio transmits through, in MHz with up to five decimals (2256 for 144 MHz to 2,400 MHz); 0 or empty: none.</source>
        <translation>The local oscillator of the upconverter or transverter this radio transmits through, in MHz with up to five decimals (2256 for 144 MHz to 2,400 MHz); 0 or empty: none.</translation>
    </message>
    <message>
        <source>TX radio tunes</source>
        <translation>TX radio tunes</translation>
    </message>
</context>
<context>
    <name>TrackingAge</name>
    <message>
        <source>No tracking values read yet</source>
        <translation>No tracking values read yet</translation>
    </message>
    <message>
        <source>published %1 ago</source>
        <translation>published %1 ago</translation>
    </message>
    <message>
        <source>published %1, %2 ago: nothing publishes now</source>
        <translation>published %1, %2 ago: nothing publishes now</translation>
    </message>
    <message>
        <source>Fresh tracking values again (published %1): tuning follows them.</source>
        <translation>Fresh tracking values again (published %1): tuning follows them.</translation>
    </message>
    <message>
        <source>The tracking values were published %1, %2 ago, before Velmora started: nothing publishes now. Tuning goes on with them until fresh ones come.</source>
        <translation>The tracking values were published %1, %2 ago, before Velmora started: nothing publishes now. Tuning goes on with them until fresh ones come.</translation>
    </message>
    <message>
        <source>No new tracking values since %1 (%2 ago): nothing publishes now. Tuning goes on with the last range rate until fresh values come.</source>
        <translation>No new tracking values since %1 (%2 ago): nothing publishes now. Tuning goes on with the last range rate until fresh values come.</translation>
    </message>
</context>
<context>
    <name>VersionInfo</name>
    <message>
        <source>情報の取得に失敗しました</source>
        <translation>The version information could not be read.</translation>
    </message>
</context>
<context>
    <name>WavelogPoster</name>
    <message>
        <source>Wavelog: &quot;%1&quot; is not an http:// or https:// address; the station&apos;s radio is not posted. Give the site&apos;s address in Option, page Share.</source>
        <translation>Wavelog: &quot;%1&quot; is not an http:// or https:// address; the station&apos;s radio is not posted. Give the site&apos;s address in Option, page Share.</translation>
    </message>
    <message>
        <source>Wavelog: %1 is an http:// address on another machine: the API key goes to it unencrypted. Use its https:// address if it has one.</source>
        <translation>Wavelog: %1 is an http:// address on another machine: the API key goes to it unencrypted. Use its https:// address if it has one.</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>no answer within %1 s</translation>
    </message>
    <message>
        <source>it answered HTTP %1</source>
        <translation>it answered HTTP %1</translation>
    </message>
    <message>
        <source>it answered HTTP %1: %2</source>
        <translation>it answered HTTP %1: %2</translation>
    </message>
    <message>
        <source>its answer is not that of Wavelog&apos;s radio API (is the address the site&apos;s own?)</source>
        <translation>its answer is not that of Wavelog&apos;s radio API (is the address the site&apos;s own?)</translation>
    </message>
    <message>
        <source>it refused the post: %1</source>
        <translation>it refused the post: %1</translation>
    </message>
    <message>
        <source>Wavelog: %1 takes the station&apos;s radio again.</source>
        <translation>Wavelog: %1 takes the station&apos;s radio again.</translation>
    </message>
    <message>
        <source>Wavelog: the station&apos;s radio could not be posted to %1: %2. Velmora tries again every %3 s; tuning goes on.</source>
        <translation>Wavelog: the station&apos;s radio could not be posted to %1: %2. Velmora tries again every %3 s; tuning goes on.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>. The Tracking window runs on the system clock.</source>
        <translation>. The Tracking window runs on the system clock.</translation>
    </message>
    <message>
        <source>The trace file &quot;%1&quot; cannot be written: %2. Velmora runs without a trace.</source>
        <translation>The trace file &quot;%1&quot; cannot be written: %2. Velmora runs without a trace.</translation>
    </message>
</context>
</TS>
