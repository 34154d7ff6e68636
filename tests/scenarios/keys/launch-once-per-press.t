# F starts a program: once per press, neither its autorepeat nor its release
# starts it again, and F itself never reaches the desktop.
config:
	<funkey>
		<key name="Count" code="10003" path="/bin/sh" argm="-c 'echo started >> $DATA/launches'"/>
	</funkey>
record:
	<record code="70" type="2" repeat="1" name="F" group="Count">
		<item code="10003" state="0" delay="0" name="" />
	</record>
type:
	f down
	repeat f 3 30
	f up
	wait 100
	tap f
	wait 3000
expect:
	launches 2
